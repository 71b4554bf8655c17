#pragma once

#include "FieldValues.h"
#include "OutputFolder.h"
#include "PageOutput.h"
#include "TemplatePage.h"
#include "THtmlData.h"

#include <functional>
#include <memory>
#include <vector>

namespace store {
class Prompts;
}

namespace html {

class RecordSource;

// Writes the web site of one HTML project from the records: the page files of one, two or three levels
// with their frames (head, layout table, menus, header, footer) or merged into template pages, the page
// pictures and the record pictures, all in the project's output folder; only the main page may lie
// elsewhere. Record values and captions are escaped; pages are UTF-8 and say so. The files a run creates
// or replaces in the output folder are listed there (SiteFiles).
class HtmlWriter
{
public:
    enum class Outcome
    {
        Completed,
        Stopped,
        NotGenerated // the output folder, a start letter or a page picture failed: nothing was written
    };

    static constexpr char MissingGraphicsMessage[] = "Report Not Generated - missing Graphic Files!";
    static constexpr char GraphicErrorMessage[] = "Error saving a graphic file!";
    static constexpr char BlankGroupText[] = "Blank Group";

    HtmlWriter(const THtmlData& project, RecordSource& records, const FieldValues& values,
               store::Prompts& prompts);
    ~HtmlWriter();

    // Runs after every record; events may run there, and Stop() called from there ends the run.
    std::function<void()> yield;
    void Stop() { m_stopRequested = true; }

    // Writes the site with its main page at mainPagePath (level pages and pictures go into the project's
    // ReportDir). Messages go to the prompts.
    Outcome Generate(const QString& mainPagePath);
    // How many field values could not be read.
    int Errors() const { return m_errors; }

private:
    struct Page;
    struct RunField;

    // Everything after the output folder was made; the files written are then listed in the folder.
    Outcome generateInFolder(const QString& mainPagePath);

    // Preparing the run.
    bool checkLetters();
    bool preparePictures(const TPageData& page);
    void resolveFields();

    // Pages and their frame.
    bool openPageFile(Page& page, const QString& path);
    void writeMainPage(const std::function<void()>& body);
    bool openLevelPage(Page& page, const QString& name);
    void finishLevelPage(Page& page);
    bool copyTemplate(Page& page, bool stopAtBody, const std::function<void()>& body);
    void writeTemplateMarker(Page& page, QChar marker, const std::function<void()>& body);
    void endPage(Page& page);
    void writeHead(Page& page);
    void writePageEnd(Page& page);
    void writeLayoutStart(Page& page);
    void writeLayoutEnd(Page& page);
    void writeMenu(Page& page, const THtmlMenu& menu, bool vertical);
    void writeHeaderOrFooter(Page& page, const THFData& part, bool include);
    void writeHeaderTitle(Page& page, const THFData& part);
    QString pictureReference(const Page& page, const QString& storedPath) const;

    // Text attribute blocks.
    void openAttr(Page& page, const THtmlTextAttr& attr);
    void closeAttr(Page& page, const THtmlTextAttr& attr);
    void writeCaptionBlock(Page& page, const RunField& field);

    // Records, groups and tables.
    void writeRecordsBody(Page& page);
    void resetGroups();
    void groupStart(Page& page);
    void groupEnd(Page& page);
    void groupHeadingCheck(Page& page, int level);
    void tableStart(Page& page);
    void totalsRowAndTableEnd(Page& page);
    void writeRecord(Page& page, int number);
    void writeValue(Page& page, const RunField& field, int number);
    void writePicture(Page& page, const RunField& field, int number);
    QString cellColor(const RunField& field) const;
    QString groupText(int labelPosition);

    // Index lists and the flows.
    void indexStart(Page& page);
    void indexEntry(Page& page, const QString& pageName, const QString& text);
    void indexEnd(Page& page);
    void writeIndexFont(Page& page);
    void writeTwoLevelBody(Page& main);
    void writeThreeLevelBody(Page& main);
    QString levelPageName(quint8 letter, int counter) const;
    enum class LevelContent
    {
        Records, // the records of a group
        Index    // the index of the pages below
    };
    // Ends an open level page: the end of its content, then the page's own end.
    void closeLevelPage(Page& page, LevelContent content);
    // A new group of the parent's: its entry in the parent's index (the page's name from letter and
    // counter, which moves on), then the page closed and opened again under that name.
    void nextLevelPage(Page& parent, Page& page, LevelContent content, quint8 letter, int& counter,
                       const QString& text);
    bool moveOn(); // next record; false at the end or when stopped

    const THtmlData& m_project;
    RecordSource& m_records;
    const FieldValues& m_values;
    store::Prompts& m_prompts;
    std::unique_ptr<OutputFolder> m_folder;
    std::unique_ptr<Page> m_main;
    std::unique_ptr<Page> m_level2;
    std::unique_ptr<Page> m_level3;
    std::vector<RunField> m_fields;
    bool m_anyTotal = false;
    int m_group1 = -1; // label positions of the grouping fields
    int m_group2 = -1;

    QString m_last1;
    QString m_last2;
    int m_counter1 = 1;
    int m_counter2 = 1;
    int m_rows = 0;
    bool m_groupFontOpen = false;
    std::vector<long double> m_totals; // per selected field, for the current table
    int m_errors = 0;
    bool m_stopRequested = false;
};

} // namespace html
