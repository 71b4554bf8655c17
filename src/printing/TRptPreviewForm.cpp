/*
 * Builds the preview dialog as a tool bar of buttons and two edit boxes above a scroll area that
 * holds one PreviewPage. Every zoom change goes through setZoom and every page change through
 * showPage, and these keep the view, the two edits and the page label in step. Pages come from the
 * PageFileReader one number at a time, and print hands the whole reader to PrintPageFile. Key
 * presses sent to the dialog, the two edits or the scroll area reach handleKey before the widget's
 * own handling.
 */
#include "TRptPreviewForm.h"

#include "controls/BusyCursor.h"
#include "controls/MessageBoxes.h"
#include "PageEngine.h"
#include "PageFile.h"
#include "PreviewPage.h"
#include "ReportPrinter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace printing {

TRptPreviewForm::TRptPreviewForm(const QString& pageFile, bool centimetres, QWidget* parent)
    : QDialog(parent), m_pages(std::make_unique<PageFileReader>(pageFile))
{
    setObjectName(QStringLiteral("RptPreviewForm"));
    setWindowTitle(QStringLiteral("Report Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new QWidget(this);
    auto* tools = new QHBoxLayout(m_toolBar);
    tools->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_toolBar);

    // setZoom clamps, so at 1000 the zoom-in button leaves the zoom at 1000, and at 10 the
    // zoom-out button leaves it at 10.
    connect(addButton(QStringLiteral("+"), QStringLiteral("Zoom In"), "ZoomIn"), &QToolButton::clicked, this,
            [this] { setZoom(zoom() + zoomStep); });
    connect(addButton(QStringLiteral("-"), QStringLiteral("Zoom Out"), "ZoomOut"), &QToolButton::clicked,
            this, [this] { setZoom(zoom() - zoomStep); });
    // showPage ignores numbers outside 1..pageCount, so these buttons do nothing on the first and
    // the last page.
    connect(addButton(QStringLiteral("<"), QStringLiteral("Prev Page"), "PrevPage"), &QToolButton::clicked,
            this, [this] { showPage(m_page - 1); });
    connect(addButton(QStringLiteral(">"), QStringLiteral("Next Page"), "NextPage"), &QToolButton::clicked,
            this, [this] { showPage(m_page + 1); });
    connect(addButton(QStringLiteral("Done"), QStringLiteral("Done"), "Done"), &QToolButton::clicked, this,
            &QDialog::accept);
    connect(addButton(QStringLiteral("Print"), QStringLiteral("Print"), "Print"), &QToolButton::clicked, this,
            &TRptPreviewForm::print);
    connect(addButton(QStringLiteral("Width"), QStringLiteral("Zoom Page Width"), "ZoomPageWidth"),
            &QToolButton::clicked, this, &TRptPreviewForm::zoomToPageWidth);
    connect(addButton(QStringLiteral("Page"), QStringLiteral("Zoom Whole Page"), "ZoomWholePage"),
            &QToolButton::clicked, this, &TRptPreviewForm::zoomToWholePage);

    tools->addWidget(new QLabel(QStringLiteral("Zoom %"), m_toolBar));
    m_zoomEdit = new QLineEdit(m_toolBar);
    m_zoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
    m_zoomEdit->setMaximumWidth(60);
    tools->addWidget(m_zoomEdit);
    tools->addWidget(new QLabel(QStringLiteral("Page #"), m_toolBar));
    m_pageEdit = new QLineEdit(m_toolBar);
    m_pageEdit->setObjectName(QStringLiteral("PageEdit"));
    m_pageEdit->setMaximumWidth(50);
    tools->addWidget(m_pageEdit);
    m_pageLabel = new QLabel(QStringLiteral("Page 1 of 1"), m_toolBar);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    tools->addWidget(m_pageLabel);
    tools->addStretch();
    connect(m_zoomEdit, &QLineEdit::editingFinished, this, &TRptPreviewForm::zoomEditDone);
    connect(m_pageEdit, &QLineEdit::editingFinished, this, &TRptPreviewForm::pageEditDone);
    // With the filters installed, Home, End, Page Up and Down and the Ctrl arrows typed in an edit
    // scroll the page instead of moving the text cursor.
    m_zoomEdit->installEventFilter(this);
    m_pageEdit->installEventFilter(this);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    // The view is created without a parent; setWidget makes the scroll area its parent and owner.
    m_view = new PreviewPage(centimetres);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The scroll area gets its own filter because it would otherwise handle arrow and paging keys
    // itself.
    m_scroll->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    resize(820, 640);

    // m_page starts at 0, so the number == m_page test in showPage does not skip this first call.
    setZoom(100);
    showPage(1);
}

TRptPreviewForm::~TRptPreviewForm() = default;

QToolButton* TRptPreviewForm::addButton(const QString& text, const QString& hint, const char* name)
{
    auto* button = new QToolButton(m_toolBar);
    button->setText(text);
    button->setToolTip(hint);
    button->setObjectName(QString::fromLatin1(name));
    // With no focus policy a click leaves keyboard focus where it was, in an edit or the scroll
    // area.
    button->setFocusPolicy(Qt::NoFocus);
    m_toolBar->layout()->addWidget(button);
    return button;
}

int TRptPreviewForm::pageCount() const
{
    return m_pages->pageCount();
}

double TRptPreviewForm::zoom() const
{
    return m_view->zoom();
}

void TRptPreviewForm::setZoom(double percent)
{
    // Out-of-range values are pulled to the nearest limit: 5 becomes 10 and 2000 becomes 1000. The
    // edit then shows it with one decimal in the locale's form.
    percent = std::clamp(percent, minimumZoom, maximumZoom);
    m_view->setZoom(percent);
    m_zoomEdit->setText(QLocale().toString(percent, 'f', 1));
}

void TRptPreviewForm::showPage(int number)
{
    // A failed read leaves m_page, the view, the edits and the label on the page shown before.
    if (number < 1 || number > pageCount() || number == m_page)
        return;
    try {
        BusyCursor busy;
        m_view->setPage(m_pages->page(number));
    } catch (const ReportError& error) {
        messages::error(this, QString::fromUtf8(error.what()));
        return;
    }
    m_page = number;
    m_pageEdit->setText(QString::number(number));
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(number).arg(pageCount()));
}

void TRptPreviewForm::zoomToPageWidth()
{
    QSize room = m_scroll->viewport()->size();
    room.rwidth() -=
        m_scroll->verticalScrollBar()->sizeHint().width(); // the page will be taller than the room
    setZoom(m_view->zoomFitting(room, false));
}

void TRptPreviewForm::zoomToWholePage()
{
    // maximumViewportSize is the room with no scroll bars, since a page that fits whole needs
    // none.
    QSize room = m_scroll->maximumViewportSize();
    setZoom(m_view->zoomFitting(room, true));
}

void TRptPreviewForm::zoomEditDone()
{
    bool ok = false;
    const double value = QLocale().toDouble(m_zoomEdit->text(), &ok);
    // Text that is not a number, or the same zoom again, only rewrites the edit from the current
    // zoom; a valid value is still clamped by setZoom.
    if (ok && value != zoom())
        setZoom(value);
    else
        m_zoomEdit->setText(QLocale().toString(zoom(), 'f', 1));
}

void TRptPreviewForm::pageEditDone()
{
    bool ok = false;
    const int value = m_pageEdit->text().trimmed().toInt(&ok);
    if (ok && value != m_page)
        showPage(value);
    // Written back in every case, so a number showPage refuses, such as one past the last page,
    // reverts to the current page.
    m_pageEdit->setText(QString::number(m_page));
}

void TRptPreviewForm::print()
{
    PrintPageFile(*m_pages, this);
}

bool TRptPreviewForm::handleKey(QKeyEvent* event)
{
    // Dropping the keypad flag lets keypad arrows and paging keys act like the main ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    QScrollBar* vertical = m_scroll->verticalScrollBar();
    QScrollBar* horizontal = m_scroll->horizontalScrollBar();
    // The vertical keys act only alone or with Ctrl; any other combination falls through to normal
    // handling.
    const bool plainOrCtrl = modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
    const auto scroll = [](QScrollBar* bar, int by) {
        bar->setValue(std::clamp(bar->value() + by, bar->minimum(), bar->maximum()));
    };
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!plainOrCtrl)
            return false;
        scroll(vertical, (event->key() == Qt::Key_PageUp ? -1 : 1) * m_scroll->viewport()->height());
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!plainOrCtrl)
            return false;
        vertical->setValue(event->key() == Qt::Key_Home ? vertical->minimum() : vertical->maximum());
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!plainOrCtrl)
            return false;
        scroll(vertical, (event->key() == Qt::Key_Up ? -1 : 1) * vertical->singleStep());
        return true;
    case Qt::Key_Left:
    // Left and Right need Ctrl (one step) or Ctrl+Shift (one viewport width); plain arrows return
    // false so an edit still moves its cursor.
    case Qt::Key_Right: {
        const int direction = event->key() == Qt::Key_Left ? -1 : 1;
        if (modifiers == Qt::ControlModifier)
            scroll(horizontal, direction * horizontal->singleStep());
        else if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
            scroll(horizontal, direction * m_scroll->viewport()->width());
        else
            return false;
        return true;
    }
    default:
        return false;
    }
}

bool TRptPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    // Answering true consumes the key, so the watched widget never receives it.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TRptPreviewForm::keyPressEvent(QKeyEvent* event)
{
    // Unhandled keys go to QDialog, which keeps Escape and Enter working.
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

} // namespace printing
