#pragma once
// The catalog may look down at the item base.
#include "items/CTelvaObject.h"
