#include "platform/Database.h"

#include <QString>

#include <sqlite3.h>
