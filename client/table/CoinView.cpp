#include "client/table/CoinView.h"
