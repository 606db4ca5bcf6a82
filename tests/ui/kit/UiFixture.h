#pragma once
// A window that dialogs and notices open over, with the theme installed.
#include "support/UiHost.h"
