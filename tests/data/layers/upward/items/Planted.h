#pragma once
// Planted for the layer check: the item base may not look up at the catalog.
#include "catalog/ItemFiles.h"
