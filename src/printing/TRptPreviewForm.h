#pragma once

#include <memory>
#include <QDialog>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace printing {

class PageFileReader;
class PreviewPage;

// "Report Preview": the pages of a report run's page file, one at a time, zoomed and paged, and printed
// on the selected printer. Only the page shown is held in memory.
class TRptPreviewForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr double zoomStep = 10;
    static constexpr double minimumZoom = 10;
    static constexpr double maximumZoom = 1000;

    // Throws ReportError when the page file cannot be read.
    TRptPreviewForm(const QString& pageFile, bool centimetres, QWidget* parent = nullptr);
    ~TRptPreviewForm() override;

    int currentPage() const { return m_page; }
    int pageCount() const;
    double zoom() const;
    void setZoom(double percent);
    void showPage(int number);
    void zoomToPageWidth();
    void zoomToWholePage();

    QLineEdit* zoomEdit() const { return m_zoomEdit; }
    QLineEdit* pageEdit() const { return m_pageEdit; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QScrollArea* scrollBox() const { return m_scroll; }
    PreviewPage* view() const { return m_view; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* addButton(const QString& text, const QString& hint, const char* name);
    bool handleKey(QKeyEvent* event);
    void zoomEditDone();
    void pageEditDone();
    void print();

    std::unique_ptr<PageFileReader> m_pages;
    QScrollArea* m_scroll = nullptr;
    PreviewPage* m_view = nullptr;
    QLineEdit* m_zoomEdit = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QLabel* m_pageLabel = nullptr;
    QWidget* m_toolBar = nullptr;
    int m_page = 0;
};

} // namespace printing
