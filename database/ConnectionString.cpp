#include "database/ConnectionString.h"

#include "database/InstallationSettings.h"
#include "platform/ui/ProgramFolder.h"

QString RuntimeConnectionString() {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ProgramFolder::Path() +
           QStringLiteral("/data0;Persist Security Info=False;Jet OLEDB:Database Password=") +
           installation::DatabasePassword();
}
