/*
 * Backs the Options window with display texts for colour slots and font styles, and checks a typed
 * label. It also moves values between the run's Session and an OptionValues copy. OptionsOf takes
 * the copy the window edits. StoreOptions writes that copy back into the session and onto disk,
 * reporting which of the captions, date-format and database-settings files failed.
 */
#include "OptionValues.h"

#include "settings/FieldTexts.h"
#include "store/Session.h"

#include <algorithm>

namespace options {

// One name per colour slot, indexed the same way as the slots.
const std::array<QString, settings::ColorSlotCount> ColorElementNames = {
    QStringLiteral("TofC - Record Button Text"),
    QStringLiteral("TofC - Record Button Background"),
    QStringLiteral("TofC - Selected Record Button Text"),
    QStringLiteral("TofC - Selected Record Button Background"),
    QStringLiteral("TofC - Not Empty Letter Tab Text"),
    QStringLiteral("TofC - Not Empty Letter Tab Background"),
    QStringLiteral("TofC - Empty Letter Tab Text"),
    QStringLiteral("TofC - Empty Letter Tab Background"),
    QStringLiteral("TofC - Selected Letter Tab Text"),
    QStringLiteral("TofC - Selected Letter Tab Background"),
    QStringLiteral("TofC - Labels Text"),
    QStringLiteral("TofC - Labels Background"),
    QStringLiteral("TofC - Pages"),
    QStringLiteral("TofC - Speed Bar"),
    QStringLiteral("TofC - Window Background"),
    QStringLiteral("DW   - Text Fields Text"),
    QStringLiteral("DW   - Text Fields Background"),
    QStringLiteral("DW   - Multi-line Fields Text"),
    QStringLiteral("DW   - Multi-line Fields Background"),
    QStringLiteral("DW   - Labels Text"),
    QStringLiteral("DW   - Labels Background"),
    QStringLiteral("DW   - Currency Text (>0)"),
    QStringLiteral("DW   - Currency Text (<0)"),
    QStringLiteral("DW   - Currency Background"),
    QStringLiteral("DW   - Pages"),
    QStringLiteral("DW   - Speed Bar"),
    QStringLiteral("DW   - Window Background"),
};

// Each set flag adds its word and a space, so bold plus italic gives "Bold Italic " with a
// trailing space; only Strikeout adds no space.
QString FontStyleText(const settings::FontSpec& font)
{
    QString text;
    if (font.bold)
        text += QStringLiteral("Bold ");
    if (font.italic)
        text += QStringLiteral("Italic ");
    if (font.underline)
        text += QStringLiteral("Underline ");
    if (font.strikeOut)
        text += QStringLiteral("Strikeout");
    return text.isEmpty() ? QStringLiteral("Regular") : text;
}

LabelProblem CheckNewLabel(const QStringList& labels, int index, const QString& text)
{
    // all_of is true for an empty text too, so empty and all-blank captions both count as Empty.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= ' '; }))
        return LabelProblem::Empty;
    // The label's own slot is skipped, so retyping a label in a different letter case is accepted.
    for (int i = 0; i < labels.size(); ++i) {
        if (i != index && labels[i].compare(text, Qt::CaseInsensitive) == 0)
            return LabelProblem::Duplicate;
    }
    return LabelProblem::None;
}

OptionValues OptionsOf(const store::Session& session)
{
    return {session.database, session.program, session.colors, session.captions, session.dateFormatNumbers()};
}

QList<DateFieldEntry> DateFields(const store::Session& session, const QStringList& captions)
{
    QList<DateFieldEntry> fields;
    // A format whose fieldIndex lies outside the caption list, such as -1, gets no entry, but the
    // kept entries still carry their position i in the format list.
    for (int i = 0; i < session.dateFormats.size(); ++i) {
        const int field = session.dateFormats[i].fieldIndex;
        if (field >= 0 && field < captions.size())
            fields.append({captions[field], i});
    }
    return fields;
}

StoreOutcome StoreOptions(store::Session& session, const OptionValues& values)
{
    StoreOutcome outcome;
    const store::Folders& folders = session.folders;
    // Each value is put into the session before its file is written, so the run uses the new
    // values even when a write fails.
    session.colors = values.colors;
    settings::SaveColorScheme(folders.database, session.colors);

    session.captions = values.captions;
    outcome.captionsSaved = settings::SaveCaptions(folders.settings, session.captions);
    // Only the overlap of the two lists is copied; extra entries on either side are left
    // untouched.
    for (int i = 0; i < session.dateFormats.size() && i < values.dateFormats.size(); ++i)
        session.dateFormats[i].format = values.dateFormats[i];
    outcome.dateFormatsSaved = settings::SaveDateFormats(folders.settings, session.dateFormatNumbers());

    // The last-used table is the run's, not the window's.
    settings::DatabaseSettings database = values.database;
    database.lastTableFileName = session.tableFileName;
    database.lastDatabaseFolder = folders.database;
    session.database = database;
    outcome.settingsSaved = settings::SaveDatabaseSettings(session.database, folders.settings);

    session.program = values.program;
    // Program settings are written only when they differ from the last stored copy. That copy is
    // then updated, so an unchanged second call writes nothing.
    if (!(session.program == session.programAsStored)) {
        settings::SaveProgramSettings(session.program, folders.config, folders.defaultDataRoot);
        session.programAsStored = session.program;
    }
    return outcome;
}

} // namespace options
