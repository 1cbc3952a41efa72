#include "platform/Database.h"

#include <sqlite3.h>
