#pragma once

#include "controls/MessageBoxes.h"
#include "DialogParts.h"
#include "ReportDestination.h"
#include "settings/StreamError.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <QSizeF>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace dbase {
class Table;
}

namespace printing {

class FieldLists;
class ReportFields;

// What the "Print Report" and "Print Labels" dialogs have in common: the pages with the Previous and
// Next buttons under them, the button column (print, close, help, load and save a template, preview,
// printer, PDF), the field lists, the page's orientation and size, and the runs. Each dialog builds its
// own pages, shows and takes its own definition and runs it. Whichever way the dialog closes, its
// settings go back into the definition.
class PrintDefinitionDlg : public QDialog
{
    Q_OBJECT
public:
    ~PrintDefinitionDlg() override;

    // Before the dialog is shown: the table's current record only.
    void setSingleRecord(bool single);
    bool singleRecord() const { return m_singleRecord; }

    // The record list's hooks: before a run of every record, and when the dialog closes.
    std::function<void()> reportStart;
    std::function<void()> closing;

    // --- What the buttons do ---
    virtual void takeSettings() = 0;
    // On the selected printer, in the preview, or into a PDF file; false when the definition was refused
    // or the run did not complete.
    bool print();
    bool preview();
    bool printToPdf(const QString& path);
    virtual void saveAsTemplate() = 0;
    void loadTemplate();

    // --- The controls both dialogs have (object names as here) ---
    QTabWidget* Pages = nullptr;
    FieldLists* Lists = nullptr;
    QButtonGroup* OrientationGroup = nullptr;
    QLabel* OrientationPicture = nullptr;
    QButtonGroup* UnitsGroup = nullptr;
    QButtonGroup* PageSizeGroup = nullptr;
    QLineEdit* PageWidthEdit = nullptr;
    QLineEdit* PageHeightEdit = nullptr;
    QLabel* SheetPicture = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* LoadButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* PdfButton = nullptr;
    QPushButton* PreviousButton = nullptr;
    QPushButton* NextButton = nullptr;

public slots:
    void done(int result) override;

protected:
    // The page sizes both dialogs offer first, in this order.
    enum StandardPageSize
    {
        Letter = 0,
        Legal = 1,
        A4 = 2
    };

    // title is the window's caption for every record; the derived dialog then adds its pages to Pages
    // and calls addButtons().
    PrintDefinitionDlg(const QString& title, int helpContext, const ReportFields& fields, dbase::Table& table,
                       const QString& settingsFolder, QWidget* parent);

    // After the pages: the wizard buttons under them and the button column beside them; pdfHint is the
    // PDF button's hint.
    void addButtons(const QString& pdfHint);
    // Opening: the definition, the first lines and page.
    void showOpening();

    // Parts of the pages.
    // A page holding the field lists; a change of the lines enables the buttons that need one.
    QWidget* fieldListsPage();
    // The orientation choice with its picture.
    QGroupBox* orientationBox(QWidget* parent);
    // The page-size choice with the width and height edits (made by numberEdit) and the sheet picture.
    QGroupBox* pageSizeBox(QWidget* parent, const QStringList& sizes,
                           const std::function<QLineEdit*(QWidget*, const char*)>& numberEdit);

    // What each dialog does itself.
    virtual void showDefinition() = 0;
    // After a definition is shown and its first lines selected.
    virtual void definitionShown() = 0;
    // Runs the load dialog over the definition; true when a template was taken.
    virtual bool chooseTemplate() = 0;
    virtual bool run(Destination destination, const QString& pdfPath) = 0;
    virtual QSizeF shownPageSize(int option, bool inCentimetres) const = 0;

    void showOrientation(int orientation);
    // The size of a page-size choice in the shown unit; a custom one keeps the last size and may be typed
    // over. sheet names the picture ("letter", "legal", "envelope"), none when empty.
    void showPageSize(int option, bool custom, const QString& sheet);
    // After a change of units: sizes a unit gives exactly are set, others converted by factor.
    void convertPageSize(bool toCentimetres, double factor);
    bool centimetres() const;
    // The font dialog over font; a face whose name the definition's file cannot hold is refused, and the
    // font stays.
    void chooseFont(QFont& font);

    // Saves the definition under a name the user gives into the templates of List.
    template <typename List, typename Record>
    void saveTemplate(const Record& current)
    {
        List list;
        list.Load(m_settingsFolder);
        const QString name =
            AskTemplateName(this, [&list](const QString& name) { return list.NameFree(name); });
        if (name.isEmpty())
            return;
        takeSettings();
        auto record = std::make_unique<Record>();
        record->CopyFrom(current);
        record->Name = name;
        list.Append(std::move(record));
        try {
            list.Save(m_settingsFolder);
        } catch (const settings::StreamError& error) {
            messages::error(this, error.message());
        }
    }

    const ReportFields& m_fields;
    dbase::Table& m_table;
    QString m_settingsFolder;
    bool m_singleRecord = false;
    bool m_guard = false; // set while a definition is shown
    QSizeF m_lastSize;    // the page size shown last, which a custom size starts from

private:
    void showPageTab(int index);
    void updateButtons();
    void choosePdf();

    QString m_title;
    int m_helpContext;
};

} // namespace printing
