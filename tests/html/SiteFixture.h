/*
 * Provides the fixture for tests of the site writer. siteCaptions supplies the labels that
 * FieldValues matches selected fields against. SiteFixture opens a Database and prepares a
 * temporary output folder as the project's report folder. A test adds stamps with add, chooses
 * fields and grouping with select, field and groupBy, then calls run. run builds a RecordSource
 * over the browse table in the chosen scope, hands it to HtmlWriter::Generate and keeps the
 * writer's error count. page, lines and files then read the output back from that folder.
 */
#pragma once

#include "DatabaseFixture.h"
#include "html/FieldValues.h"
#include "html/HtmlWriter.h"
#include "html/RecordSource.h"
#include "pictures/StoredPicture.h"
#include "TestFiles.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

// Captions of the record template's 28 fields, as a label list has them.
inline QStringList siteCaptions()
{
    QStringList captions;
    // Every field starts as "Field N:" with N counted from 1, and the named ones are overwritten
    // by zero-based index, so captions[0] is field 1.
    for (int field = 1; field <= 28; ++field)
        captions.append(QStringLiteral("Field %1:").arg(field));
    captions[0] = QStringLiteral("Stamp Description:");
    captions[1] = QStringLiteral("Country:");
    captions[4] = QStringLiteral("Condition:");
    captions[5] = QStringLiteral("Date Issued:");
    captions[7] = QStringLiteral("Cost:");
    captions[9] = QStringLiteral("Small Picture:");
    captions[13] = QStringLiteral("Comment:");
    captions[20] = QStringLiteral("Notes:");
    captions[22] = QStringLiteral("Custom 1:");
    return captions;
}

// One stamp of a site's catalog; what stays empty stays blank.
struct SiteStamp
{
    QString description = {};
    QString country = {};
    QString condition = {};
    double cost = 0;
    QDate issued = {};
    QStringList notes = {};
    QSize picture = {}; // a picture of this size in the small picture field
    QString link = {};  // Custom 1
};

// A database with stamps, a project, and an output folder that linkchecker (which runs as "nobody" when
// started by root) may read.
struct SiteFixture
{
    // Each column number is two above the index of its caption in siteCaptions: for example,
    // "Cost:" is captions[7] and cost is 9, and "Small Picture:" is captions[9] and smallPicture
    // is 11.
    static constexpr int description = 2, country = 3, condition = 6, issued = 7, cost = 9, smallPicture = 11,
                         comment = 15, notes = 22, custom1 = 24;

    SiteFixture()
    {
        db.open();
        QFile::setPermissions(site.path(), QFile::permissions(site.path()) | QFile::ReadOther |
                                               QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        // Pointing ReportDir at the temporary folder makes pages written by name land where page()
        // and files() look for them.
        project.ReportDir = site.path();
    }

    void add(const SiteStamp& stamp)
    {
        dbase::Table& table = db.folder->browseTable();
        table.append();
        store::setColumnText(table, description, stamp.description);
        store::setColumnText(table, country, stamp.country);
        store::setColumnText(table, condition, stamp.condition);
        store::setColumnText(table, custom1, stamp.link);
        table.setNumber(cost, stamp.cost);
        store::setColumnDate(table, issued, stamp.issued);
        // Notes are written only when given, and a picture only when its size is valid, so stamps
        // without them leave those columns untouched.
        if (!stamp.notes.isEmpty())
            store::setColumnMemoLines(table, notes, stamp.notes);
        if (stamp.picture.isValid()) {
            QImage image(stamp.picture, QImage::Format_RGB32);
            image.fill(QColor(0x30, 0x80, 0xC0));
            store::setColumnBlob(table, smallPicture, pictures::StoredPicture::encode(image, true));
        }
        table.post();
    }

    void select(std::initializer_list<const char*> captions)
    {
        for (const char* caption : captions)
            project.Fields.append(html::TDataField(QString::fromUtf8(caption)));
    }
    html::TDataField& field(const QString& caption)
    {
        for (html::TDataField& f : project.Fields) {
            if (f.FieldName == caption)
                return f;
        }
        // A test that names a field it never selected fails here loudly, so select must come
        // before field.
        throw std::logic_error("no such field");
    }
    int groupChoice(const QString& caption)
    {
        // Returns the caption's position in the group-by choices, or -1 when the caption is not
        // among them.
        return static_cast<int>(values().groupByChoices().indexOf(caption));
    }
    void groupBy(const QString& first, const QString& second = {})
    {
        project.GroupBy1 = static_cast<quint8>(groupChoice(first));
        // An empty second caption stores 0, which the writer gets instead of a choice index.
        project.GroupBy2 = second.isEmpty() ? 0 : static_cast<quint8>(groupChoice(second));
    }

    html::FieldValues values() { return html::FieldValues(db.folder->browseTable(), captions, {}); }

    // Writes the site in record order; the main page by name in the output folder, or by path.
    html::HtmlWriter::Outcome run(const QString& mainPage = QStringLiteral("index.htm"))
    {
        dbase::Table& table = db.folder->browseTable();
        // Clearing the active tag makes the source walk the records in record order.
        table.setActiveTag({});
        html::RecordSource records(table, scope);
        const html::FieldValues fieldValues = values();
        html::HtmlWriter writer(project, records, fieldValues, db.prompts);
        // A name without '/' is written inside the output folder, and anything with '/' is taken
        // as a full path.
        const QString path = mainPage.contains(QLatin1Char('/')) ? mainPage : site.filePath(mainPage);
        const html::HtmlWriter::Outcome outcome = writer.Generate(path);
        errors = writer.Errors();
        return outcome;
    }

    QString page(const QString& name) const { return QString::fromUtf8(readFile(site.filePath(name))); }
    // The page's lines without the line ends.
    QStringList lines(const QString& name) const { return page(name).split(QStringLiteral("\r\n")); }
    QStringList files() const { return QDir(site.path()).entryList(QDir::Files, QDir::Name); }

    Database db;
    QStringList captions = siteCaptions();
    html::THtmlData project;
    store::FilterScope scope = store::FilterScope::AllRecords;
    QTemporaryDir site;
    int errors = 0;
};
