#pragma once

#include "settings/ColorScheme.h"

#include <QList>
#include <QString>

// One named colour template: a name and the 27 palette indices of the colour slots.
struct TColorRec
{
    QString Name;
    settings::ColorSlots Colors = settings::DefaultColorSlots;

    bool operator==(const TColorRec&) const = default;
};

// The colour templates of "color_t.tml" in the settings folder: a value-stream list whose entries are the
// name as an untagged short string followed by the 27 slot bytes.
class TColorList
{
public:
    static inline const QString FileName = QStringLiteral("color_t.tml");

    // A missing file gives an empty list, a damaged one the templates read whole before the damage.
    // Entries whose bytes name no palette colour keep the default of that slot.
    void Load(const QString& settingsFolder);
    // False when the file could not be written (the old one then stays).
    bool Save(const QString& settingsFolder) const;

    // False, with nothing added, when a template of that name exists (names are compared exactly) or
    // the name cannot be stored (empty, or longer than the file's 255 bytes).
    bool Add(const TColorRec& entry);
    int IndexOfName(const QString& name) const; // -1 when there is none
    // An index out of range is ignored.
    void Delete(int index);

    int Count() const { return static_cast<int>(m_items.size()); }
    const TColorRec& Items(int index) const { return m_items.at(index); }

private:
    QList<TColorRec> m_items;
};
