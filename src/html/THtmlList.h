#pragma once

#include "THtmlData.h"

#include <QList>
#include <QStringList>

namespace html {

// The named project templates of a database, in the order shown to the user, kept in "htmls1.dat".
class THtmlList
{
public:
    static inline const QString FileName = QStringLiteral("htmls1.dat");

    QList<THtmlData> Items;

    // Empties the list first; true when the file was read whole. A damaged file leaves the templates read
    // whole before the damage.
    bool LoadFromFile(const QString& databaseFolder, const QString& fileName = FileName);
    bool SaveToFile(const QString& databaseFolder, const QString& fileName = FileName) const;

    // -1 when no template has the name (compared as written).
    int IndexOf(const QString& name) const;
    // A copy of the project under the name and with the description, appended at the end; a template of
    // that name is removed first.
    void SaveAs(const THtmlData& project, const QString& name, const QStringList& description);
    // The template's settings in the project; its description is not taken.
    void LoadInto(int index, THtmlData& project) const;
};

// The read-only summary of a template that "View Template Details" shows, one line each.
QStringList TemplateDetails(const THtmlData& project);

} // namespace html
