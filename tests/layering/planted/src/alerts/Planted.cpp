// A subsystem reaching into a sibling: the layering check must refuse this file.
#include "reports/Planted.h"
