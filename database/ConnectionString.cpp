#include "database/ConnectionString.h"

#include "database/InstallationSettings.h"
#include "platform/db/ConnectionString.h"
#include "platform/ui/ProgramFolder.h"

QString RuntimeConnectionString() {
    // Quoted only when a folder name needs it (a ';', a quote, blanks at
    // either end), so the record sets read back exactly this folder.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
           ConnectionString::Quote(ProgramFolder::Path() + QStringLiteral("/data0")) +
           QStringLiteral(";Persist Security Info=False;Jet OLEDB:Database Password=") +
           ConnectionString::Quote(installation::DatabasePassword());
}
