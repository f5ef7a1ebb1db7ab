#pragma once
// The program text document kind: CTextDoc, CTextView, CTextFrame for the
// text template (resource 1003). Catalog entries open in it (the catalog's
// editor opener). The template's menu extension adds the calculator
// command menus.

class CRkMultiDocTemplate;

void RegisterTextKind(CRkMultiDocTemplate& textTemplate);
