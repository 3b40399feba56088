#include "client/table/BetterToggleGroup.h"
