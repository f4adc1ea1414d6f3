#include "db/dbkols.h"

#include "db/dbreq.h"
#include "db/utdebug.h"

DBKols DBKols::fromDeclarations(const DBKolDecl *declarations)
{
    DBKols columns;
    for (const DBKolDecl *d = declarations; d && d->name; ++d)
        columns.append(DBKol(d->type, QString::fromUtf8(d->name), d->attribute, d->extra, -1));
    return columns;
}

DBKols DBKols::fromRequest(const DBReq &request)
{
    DBKols columns;
    for (int i = 0; i < request.columnCount(); ++i) {
        QString name;
        int type = 0;
        bool attribute = false;
        int extra = 0;
        if (request.columnInfo(i, &name, &type, &attribute, &extra))
            columns.append(DBKol(type, name, attribute, 0, i));
    }
    return columns;
}

namespace {

template<class Name>
int findColumn(const QList<DBKol> &columns, Name name, bool reportMissing)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    if (reportMissing)
        utDebug(UtDebug::CategoryGeneral, 5,
                QStringLiteral("Column %1 doesn't exists. (File: dbkols.cpp)").arg(name));
    return -1;
}

} // namespace

int DBKols::indexOf(const QString &name) const
{
    return findColumn(m_columns, name, m_reportMissing);
}

int DBKols::indexOf(QLatin1StringView name) const
{
    return findColumn(m_columns, name, m_reportMissing);
}

bool DBKols::hasKeys() const
{
    for (const DBKol &column : m_columns) {
        if (column.attribute)
            return true;
    }
    return false;
}
