#pragma once

#include "settings/ColorScheme.h"
#include "settings/DatabaseSettings.h"
#include "settings/FontRecord.h"
#include "settings/ProgramSettings.h"

#include <array>
#include <QList>
#include <QString>
#include <QStringList>

namespace store {
struct Session;
}

namespace options {

// The colour slots as the Colors page lists them, in slot order.
extern const std::array<QString, settings::ColorSlotCount> ColorElementNames;

// "Bold Italic Underline Strikeout" as far as the flags are set, "Regular" when none is.
QString FontStyleText(const settings::FontSpec& font);

// What a caption typed for the label at index would break.
enum class LabelProblem
{
    None,
    Empty,    // nothing above the space character
    Duplicate // equal to another label, letter case ignored
};
LabelProblem CheckNewLabel(const QStringList& labels, int index, const QString& text);

// Everything the Options window edits: copies of the run's settings, handed back on close.
struct OptionValues
{
    settings::DatabaseSettings database;
    settings::ProgramSettings program;
    settings::ColorSlots colors = settings::DefaultColorSlots;
    QStringList captions;
    QList<int> dateFormats; // one per date field, in the order the date fields were found

    bool operator==(const OptionValues&) const = default;
};

OptionValues OptionsOf(const store::Session& session);

// A date field as the Date page lists it: its caption and its place in OptionValues::dateFormats.
struct DateFieldEntry
{
    QString caption;
    int formatIndex = -1;
};
// The date fields whose field the record window has found, in the order of the format list.
QList<DateFieldEntry> DateFields(const store::Session& session, const QStringList& captions);

// Which files could not be written when the options were stored.
struct StoreOutcome
{
    bool captionsSaved = true;
    bool dateFormatsSaved = true;
    bool settingsSaved = true; // the database-level "options.dat"
};

// Puts the values in force for the run and writes their files: "color.lst" of the database folder,
// "labels.dat", "date.dat" and "options.dat" of the settings folder, and the program-level settings when
// they changed. The data root is the caller's to confirm before it hands a new one over.
StoreOutcome StoreOptions(store::Session& session, const OptionValues& values);

} // namespace options
