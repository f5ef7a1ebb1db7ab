#pragma once
// The catalog document kind: CCatalogDoc, CCatalogView, CCatalogFrame for
// the catalog template (resource 1002).

class CRkMultiDocTemplate;

void RegisterCatalogKind(CRkMultiDocTemplate& catalogTemplate);
