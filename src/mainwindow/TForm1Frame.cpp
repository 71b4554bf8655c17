// The frame of the record window: its regions, how they are laid out when the window or the panes change
// size, the record-page stretch, the splitter and the view options.
#include "mainwindow/controls/THotBtn.h"
#include "mainwindow/controls/THotSpeedBtn.h"
#include "mainwindow/controls/TKestoHeader.h"
#include "mainwindow/controls/TSortButton.h"
#include "mainwindow/controls/TSplitControl.h"
#include "pictures/TDbMultiImgControl.h"
#include "store/ProgramTexts.h"
#include "store/TRecordTemplateList.h"
#include "TForm1.h"
#include "TSpeedBar.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The size the window opens with when no bounds are stored, and the right pane's share of it.
constexpr int designWidth = 760;
constexpr int designHeight = 560;
constexpr int designRightPaneWidth = 460;

// Taller than wide: the splitter drag then draws a vertical line as wide as the grip.
constexpr int gripWidth = 12;
// The grip sits in a strip of this height below both panes: placePanesVertically takes the strip
// off the pane height and puts the grip's top at the panes' bottom edge.
constexpr int gripHeight = 16;

// Left pane: the sort bar and the header at the top, the navigation bar at the bottom.
constexpr int paneMargin = 4;
constexpr int sortBarHeight = 20;
constexpr int headerHeight = 20;
constexpr int navigationBarHeight = 28;
constexpr int navigationGap = 2;
// This is slack added to the width that the captioned navigation buttons need, so their captions
// are dropped a little before the buttons would touch.
constexpr int navigationSpare = 12;

// Letter column: a scroll button above and below the letter tabs.
constexpr int scrollButtonHeight = 16;

// Right pane: the status bar above the record pages, the record speed bar below them.
constexpr int rightMargin = 2;
constexpr int statusBarHeight = 24;
// This is the narrowest the template button gets. It is also the upper bound when half the status
// bar is narrower than this.
constexpr int templateButtonWidth = 72;
constexpr int recordSpeedBarHeight = 30;
// This is the largest side of a record speed-bar button. Narrow panes shrink the buttons below it,
// down to 1 pixel.
constexpr int recordButtonSize = 24;
// The two position labels share this width and sit positionLabelGap pixels from the bar's right
// edge.
constexpr int positionLabelWidth = 44;
constexpr int positionLabelGap = 2;

// Sorts a page control into the kind that recordpage::Stretch needs, tested in this order: a
// QLabel is a caption, a QPlainTextEdit is multi-line, a TDbMultiImgControl is a picture, and any
// other widget is one line of input.
recordpage::ItemKind kindOf(const QWidget* widget)
{
    if (qobject_cast<const QLabel*>(widget))
        return recordpage::ItemKind::Caption;
    if (qobject_cast<const QPlainTextEdit*>(widget))
        return recordpage::ItemKind::MultiLine;
    if (qobject_cast<const TDbMultiImgControl*>(widget))
        return recordpage::ItemKind::Picture;
    return recordpage::ItemKind::OneLine;
}

// The splitter grip hands its mouse to the window's splitter drag.
class SplitterGrip : public QWidget
{
public:
    // split runs the drag, panel is the pane handed to it when a drag starts, and dropped is
    // called once a left-button drag ends.
    SplitterGrip(QWidget* parent, TSplitControl* split, QWidget* panel, std::function<void()> dropped)
        : QWidget(parent), m_split(split), m_panel(panel), m_dropped(std::move(dropped))
    {
        setObjectName(QStringLiteral("SplitterGrip"));
        setToolTip(QStringLiteral("Resize Left and Right Pages"));
        setCursor(Qt::SplitHCursor);
        setAutoFillBackground(true);
    }

protected:
    // A raised knob with an arrow to either side, so that it is seen to be something to drag.
    void paintEvent(QPaintEvent*) override
    {
        // The bevel is drawn first so that the arrows lie on top of it.
        QPainter painter(this);
        QStyleOptionButton knob;
        knob.initFrom(this);
        knob.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &knob, &painter, this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::ButtonText));
        const QPointF centre = QRectF(rect()).center();
        // The reach is half the grip width less 2 pixels on each side. With gripWidth 12 it is 4,
        // so each triangle runs from its tip 4 pixels out to a base 1 pixel from the centre and is
        // 8 pixels tall.
        const qreal reach = (width() - 4) / 2.0;
        // side -1 draws the left-pointing arrow and +1 draws the right-pointing one.
        for (const qreal side : {-1.0, 1.0}) {
            const QPointF tip(centre.x() + side * reach, centre.y());
            const QPointF base(centre.x() + side * 1.0, centre.y());
            painter.drawPolygon(QPolygonF{tip, base + QPointF(0, -reach), base + QPointF(0, reach)});
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only the left button starts a drag; the grip itself and the right pane are handed to the
        // split control.
        if (event->button() == Qt::LeftButton)
            m_split->Start(this, m_panel);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The position is in the grip's own coordinates and is passed on for every move event.
        const QPoint at = event->position().toPoint();
        m_split->Move(at.x(), at.y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Stop and the drop callback run only while a drag is in progress, so a release without an
        // earlier left press does nothing.
        if (event->button() == Qt::LeftButton && m_split->IsDragging()) {
            m_split->Stop();
            m_dropped();
        }
    }

private:
    TSplitControl* m_split;
    QWidget* m_panel;
    // This is called after each finished drag; the window uses it to store the new right-pane
    // width and lay out again.
    std::function<void()> m_dropped;
};

} // namespace

// Builds every region in dependency order: the commands exist before the bars whose buttons wrap
// them, the right pane exists before the splitter grip that is handed it, and the menus come after
// all the controls. buildPages fills the record-page tab widget.
void TForm1::buildWindow(RecordPagesBuilder buildPages)
{
    setWindowTitle(store::windowTitlePrefix);
    setMinimumSize(minimumWindowWidth, minimumWindowHeight);
    // The stay-on-top flag comes from the database's settings.
    setWindowFlag(Qt::WindowStaysOnTopHint, m_session.database.stayOnTop);
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);

    // This must run before the bars and panes are built, since they look up their actions through
    // command().
    createCommands();
    m_speedBar = new TSpeedBar(m_client);
    m_speedBar->setObjectName(QStringLiteral("SpeedBar"));
    buildSpeedBar();
    buildLeftPane();
    buildLetterColumn();
    buildRightPane(buildPages);
    buildSplitterGrip();
    buildMenus();
    buildWindowMenu();
    buildRecordPageMenu();
    // Both the record pages and the speed bar open on their first page.
    m_pages->setCurrentIndex(0);
    m_speedBar->setCurrentIndex(0);
    // The window opens at the design size, with 460 of its 760 pixels wanted for the right pane.
    // LayoutWindow shrinks that share if the left pane would otherwise drop below its minimum.
    resize(designWidth, designHeight);
    m_rightPaneWanted = designRightPaneWidth;
    // The window sees keys, hints, resizes and pop-up requests of its controls before they do.
    qApp->installEventFilter(this);
}

void TForm1::buildLeftPane()
{
    m_leftPane = new QFrame(m_client);
    m_leftPane->setObjectName(QStringLiteral("LeftPane"));
    m_leftPane->setAutoFillBackground(true);
    m_sortBar = new TSortButton(m_leftPane);
    m_sortBar->setObjectName(QStringLiteral("SortBar"));
    m_header = new TKestoHeader(m_leftPane);
    m_header->setObjectName(QStringLiteral("Header"));

    m_navigationBar = new QWidget(m_leftPane);
    m_navigationBar->setObjectName(QStringLiteral("NavigationBar"));
    // The order is relied on elsewhere. Index 2 is the home button, which has no caption, and
    // layoutNavigationBar treats 0, 1, 3 and 4 as the paging buttons.
    const struct
    {
        Command command;
        const char* caption;
    } buttons[] = {{Command::First, "First"},
                   {Command::PageUp, "PgUp"},
                   {Command::HomePage, ""},
                   {Command::PageDown, "PgDn"},
                   {Command::Last, "Last"}};
    for (const auto& [which, caption] : buttons) {
        QAction* action = command(which);
        auto* button = new THotBtn(QString::fromLatin1(caption), m_navigationBar);
        button->setObjectName(QStringLiteral("Navigation") + action->objectName());
        button->setFocusPolicy(Qt::NoFocus);
        // Each button starts in its action's enabled state and follows every change of it, so the
        // button is enabled exactly when the command is.
        button->setEnabled(action->isEnabled());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
        m_navigationButtons.append(button);
    }
    // The home button shows an icon in place of a caption.
    QAbstractButton* home = m_navigationButtons[2];
    home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    home->setToolTip(QStringLiteral("Click to visit Kestovan home page"));
    home->setContextMenuPolicy(Qt::PreventContextMenu);
    m_navigationButtons[0]->setToolTip(QStringLiteral("GoTo First Page [Ctrl+Home]"));
    m_navigationButtons[1]->setToolTip(QStringLiteral("GoTo Previous Page [Ctrl+PgUp]"));
    m_navigationButtons[3]->setToolTip(QStringLiteral("GoTo Next Page [Ctrl+PgDn]"));
    m_navigationButtons[4]->setToolTip(QStringLiteral("GoTo Last Page [Ctrl+End]"));
    // This is the width each button needs with its caption: the text advance plus 16 pixels of
    // frame. layoutNavigationBar sums these to decide whether the captions fit, and it never reads
    // the home button's entry.
    for (QAbstractButton* button : m_navigationButtons)
        m_navigationWidths.append(button->fontMetrics().horizontalAdvance(button->text()) + 16);
}

// The letter column stacks an up scroll button, the area holding the letter tabs and a down scroll
// button; placePanesVertically gives them their heights.
void TForm1::buildLetterColumn()
{
    m_letterColumn = new QWidget(m_client);
    m_letterColumn->setObjectName(QStringLiteral("LetterColumn"));
    auto scrollButton = [this](const QString& name, Qt::ArrowType arrow, const QString& hint) {
        auto* button = new QToolButton(m_letterColumn);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setToolTip(hint);
        button->setFocusPolicy(Qt::NoFocus);
        // The scroll buttons stay disabled until layoutLetterTabs finds the tabs taller than their
        // area.
        button->setEnabled(false);
        return button;
    };
    m_scrollUp =
        scrollButton(QStringLiteral("ScrollLettersUp"), Qt::UpArrow, QStringLiteral("Scroll Letter Bar Up"));
    m_letterTabs = new QWidget(m_letterColumn);
    m_letterTabs->setObjectName(QStringLiteral("LetterTabs"));
    m_letterTabs->setToolTip(QStringLiteral("If Letter Tabs are disabled select Primary Sort Field"));
    m_scrollDown = scrollButton(QStringLiteral("ScrollLettersDown"), Qt::DownArrow,
                                QStringLiteral("Scroll Letter Bar Down"));
    // This is called last because it connects the two scroll buttons created above.
    buildLetterTabs();
}

void TForm1::buildRightPane(RecordPagesBuilder buildPages)
{
    m_rightPane = new QWidget(m_client);
    m_rightPane->setObjectName(QStringLiteral("RightPane"));
    m_rightPane->setAutoFillBackground(true);

    m_statusBar = new QWidget(m_rightPane);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_status = new QLabel(m_statusBar);
    m_status->setObjectName(QStringLiteral("StatusText"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setAutoFillBackground(true);
    m_templateButton = new THotSpeedBtn(m_statusBar);
    m_templateButton->setObjectName(QStringLiteral("TemplateButton"));
    // The blank template is the starting choice; layoutRightPane shows this name on the template
    // button.
    m_newRecordTemplate = store::TRecordTemplateList::BlankName;
    m_templateButton->setToolTip(
        QStringLiteral("Left Click - Select New Record Template; Right Click - Popup Menu"));
    buildTemplateMenu();

    m_pages = new QTabWidget(m_rightPane);
    m_pages->setObjectName(QStringLiteral("RecordPages"));
    m_pages->tabBar()->setToolTip(QStringLiteral("Use Drag and Drop to change the Tab Order"));
    m_pages->setMovable(true);
    buildPages(m_pages);
    // buildPages has filled the tab widget by now, so each page can get a filled background.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setAutoFillBackground(true);
    buildRecordSpeedBar();
}

void TForm1::buildRecordSpeedBar()
{
    m_recordSpeedBar = new QWidget(m_rightPane);
    m_recordSpeedBar->setObjectName(QStringLiteral("RecordSpeedBar"));
    m_recordSpeedBar->setToolTip(QStringLiteral("This is a Speed Bar for the Current Record (above)"));
    m_recordSpeedBar->setAutoFillBackground(true);
    // The order of this list matters. layoutRecordSpeedBar puts the last two, Previous and Next,
    // at the right next to the position labels, and the rest in order from the left.
    for (Command which :
         {Command::PrintRecord, Command::DeleteRecord, Command::CopyRecord, Command::PasteRecord,
          Command::UndoChanges, Command::Synchronize, Command::Previous, Command::Next}) {
        auto* button = new THotSpeedBtn(m_recordSpeedBar);
        button->setDefaultAction(command(which));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setObjectName(QStringLiteral("RecordButton") + command(which)->objectName());
        m_recordButtons.append(button);
    }
    auto positionLabel = [this](const QString& name) {
        auto* label = new QLabel(m_recordSpeedBar);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        QFont small = label->font();
        // The labels use 80% of the default point size, so two of them fit one above the other in
        // the 30-pixel bar.
        small.setPointSizeF(small.pointSizeF() * 0.8);
        label->setFont(small);
        return label;
    };
    m_positionLabel = positionLabel(QStringLiteral("PositionLabel"));
    m_percentLabel = positionLabel(QStringLiteral("PercentLabel"));
}

void TForm1::buildSplitterGrip()
{
    m_split = new TSplitControl(m_client);
    // The drag ends in endSplitterDrag, which turns the right pane's new width into the wanted
    // width.
    m_splitterGrip = new SplitterGrip(m_client, m_split, m_rightPane, [this] { endSplitterDrag(); });
    m_splitterGrip->resize(gripWidth, gripHeight);
}

// The controls of each record page as the form designed them; the stretch starts from there.
void TForm1::collectPageItems()
{
    // The list is rebuilt from scratch on each call, and each page's entry has the same index as
    // its tab.
    m_pageLayouts.clear();
    for (int page = 0; page < m_pages->count(); ++page) {
        QWidget* panel = m_pages->widget(page);
        PageLayout layout;
        layout.panel = panel;
        // The page's width at this moment is the width that the design geometry belongs to;
        // Stretch scales from it.
        layout.designWidth = panel->width();
        for (QWidget* control : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Only direct children with a positive tag take part in stretching; other controls
            // keep their place.
            const int tag = control->property("tag").toInt();
            if (tag <= 0)
                continue;
            layout.widgets.append(control);
            layout.design.append({kindOf(control), tag, control->geometry()});
        }
        // base starts as the design geometry. stretchPage works from base, so each stretch starts
        // from the same geometry and not from the result of the last one.
        layout.base = layout.design;
        // The page's index is stored on its panel so that the panel can be matched to its entry.
        panel->setProperty("pageLayout", page);
        m_pageLayouts.append(layout);
    }
}

void TForm1::stretchPage(int page)
{
    // Page numbers out of range are ignored.
    if (page < 0 || page >= m_pageLayouts.size())
        return;
    const PageLayout& layout = m_pageLayouts[page];
    // Stretch returns one rectangle per base entry, in the same order as widgets, which
    // collectPageItems filled in step with base.
    const QList<QRect> geometry = recordpage::Stretch(layout.base, layout.designWidth, layout.panel->size());
    for (qsizetype i = 0; i < layout.widgets.size(); ++i)
        layout.widgets[i]->setGeometry(geometry[i]);
}

void TForm1::LayoutWindow()
{
    // This flag guards against nested layouts: any call that arrives while a layout runs, or while
    // ApplyViewOptions holds the flag, returns without doing anything.
    if (m_layoutSuspended)
        return;
    m_layoutSuspended = true;
    // 1. The left pane takes what the letters and the right pane leave; it keeps 180 pixels at least. The
    // right pane starts from the width the user gave it, so that it gets back what a narrower window took.
    int clientWidth = m_client->width();
    int rightWidth = m_rightPaneWanted;
    int leftWidth = clientWidth - letterColumnWidth - rightWidth;
    // Example: if the left pane comes out 30 pixels short and the right pane is 20 above its
    // minimum, the right pane gives up 20 and the window grows by the remaining 10.
    if (leftWidth < minimumLeftPaneWidth) {
        const int missing = minimumLeftPaneWidth - leftWidth;
        const int givenUp = std::clamp(rightWidth - m_rightPaneMinimum, 0, missing);
        rightWidth -= givenUp;
        const int stillMissing = missing - givenUp;
        if (stillMissing > 0) {
            // The window grows by whatever the right pane could not give, and clientWidth is
            // raised by the same amount for the widths set below.
            clientWidth += stillMissing;
            resize(width() + stillMissing, height());
        }
        // Recomputed this way, the left width comes to exactly minimumLeftPaneWidth.
        leftWidth = clientWidth - letterColumnWidth - rightWidth;
    }
    // Only the widths are set here; placePanesVertically sets the heights and places from them.
    m_leftPane->resize(leftWidth, m_leftPane->height());
    m_rightPane->resize(rightWidth, m_rightPane->height());
    m_letterColumn->resize(letterColumnWidth, m_letterColumn->height());
    // 3. The speed bar spans the window.
    m_speedBar->resize(clientWidth, TSpeedBar::barHeight);
    m_speedBar->arrangeButtons();
    // 4. and 5. Heights and places.
    placePanesVertically();
    // 2. and 6. Inside the panes.
    layoutNavigationBar();
    layoutRecordButtons();
    layoutLetterTabs();
    layoutRightPane();
    m_layoutSuspended = false;
    // The list is refilled after every layout because layoutRecordButtons may have changed the
    // page size.
    RefreshRecordList();
}

void TForm1::placePanesVertically()
{
    const bool speedBarShown = !m_speedBar->isHidden();
    const int clientHeight = m_client->height();
    // The pane height is what is left of the client area after the speed bar, if shown, and the
    // grip strip. It is never negative.
    const int paneHeight =
        std::max(0, clientHeight - (speedBarShown ? TSpeedBar::barHeight : 0) - gripHeight);
    // A speedBarLocation of 1 puts the speed bar at the bottom, below the grip strip; any other
    // value puts it at the top, above the panes.
    const bool speedBarBelow = speedBarShown && m_session.database.speedBarLocation == 1;
    const int panesTop = speedBarShown && !speedBarBelow ? TSpeedBar::barHeight : 0;
    m_speedBar->move(0, speedBarBelow ? paneHeight + gripHeight : 0);

    const int leftWidth = m_leftPane->width();
    const int rightWidth = m_rightPane->width();
    // A letterTabsLocation of 1 puts the letter column to the right of the right pane; otherwise
    // it stands between the two panes.
    const bool lettersOnRight = m_session.database.letterTabsLocation == 1;
    m_leftPane->setGeometry(0, panesTop, leftWidth, paneHeight);
    const int rightLeft = lettersOnRight ? leftWidth : leftWidth + letterColumnWidth;
    m_rightPane->setGeometry(rightLeft, panesTop, rightWidth, paneHeight);
    m_letterColumn->setGeometry(lettersOnRight ? rightLeft + rightWidth : leftWidth, panesTop,
                                letterColumnWidth, paneHeight);
    m_scrollUp->setGeometry(0, 0, letterColumnWidth, scrollButtonHeight);
    m_letterTabs->setGeometry(0, scrollButtonHeight, letterColumnWidth,
                              std::max(0, paneHeight - 2 * scrollButtonHeight));
    m_scrollDown->setGeometry(0, paneHeight - scrollButtonHeight, letterColumnWidth, scrollButtonHeight);
    // The grip is centred on x = rightLeft - letterColumnWidth / 2. With the letters between the
    // panes, that is the middle of the letter column. The grip is raised so that no sibling covers
    // it.
    m_splitterGrip->move(rightLeft - letterColumnWidth / 2 - gripWidth / 2, panesTop + paneHeight);
    m_splitterGrip->raise();
}

void TForm1::layoutNavigationBar()
{
    const int paneWidth = m_leftPane->width();
    const int paneHeight = m_leftPane->height();
    // The sort bar, the header and the record buttons share one width.
    const int innerWidth = paneWidth - 2 * paneMargin;
    m_sortBar->setGeometry(paneMargin, paneMargin, innerWidth, sortBarHeight);
    m_header->setGeometry(paneMargin, paneMargin + sortBarHeight + 2, innerWidth, headerHeight);
    m_navigationBar->setGeometry(0, paneHeight - navigationBarHeight, paneWidth, navigationBarHeight);

    // The four paging buttons lose their captions when the bar cannot hold them with the home button.
    const int buttonHeight = navigationBarHeight - 2 * navigationGap;
    const int homeWidth = buttonHeight;
    int fullWidth = homeWidth + navigationSpare;
    for (int i : {0, 1, 3, 4})
        fullWidth += m_navigationWidths[i];
    // These are indexed like m_navigationButtons; the home entry is empty and never used.
    const QStringList captions = {QStringLiteral("First"), QStringLiteral("PgUp"), QString(),
                                  QStringLiteral("PgDn"), QStringLiteral("Last")};
    const bool wideEnough = paneWidth >= fullWidth;
    // The texts change only when this state flips, not on every layout.
    if (wideEnough != m_navigationCaptions) {
        m_navigationCaptions = wideEnough;
        for (int i : {0, 1, 3, 4})
            m_navigationButtons[i]->setText(wideEnough ? captions[i] : QString());
    }
    // Without captions, each paging button is square.
    auto widthOf = [&](int i) { return m_navigationCaptions ? m_navigationWidths[i] : buttonHeight; };
    QAbstractButton* const* b = m_navigationButtons.constData();
    // First and PgUp are placed from the left, and Last and PgDn from the right. The home button
    // is centred in the space between PgUp and PgDn: with PgUp ending at 63 and PgDn starting at
    // 200, it gets x = 64 + (200 - 64 - 24) / 2 = 120.
    b[0]->setGeometry(paneMargin, navigationGap, widthOf(0), buttonHeight);
    b[1]->setGeometry(b[0]->geometry().right() + 1 + navigationGap, navigationGap, widthOf(1), buttonHeight);
    b[4]->setGeometry(paneWidth - paneMargin - widthOf(4), navigationGap, widthOf(4), buttonHeight);
    b[3]->setGeometry(b[4]->x() - navigationGap - widthOf(3), navigationGap, widthOf(3), buttonHeight);
    const int between = b[1]->geometry().right() + 1;
    b[2]->setGeometry(between + (b[3]->x() - between - homeWidth) / 2, navigationGap, homeWidth,
                      buttonHeight);
}

void TForm1::layoutRightPane()
{
    const int width = m_rightPane->width();
    const int height = m_rightPane->height();
    const int inner = width - 2 * rightMargin;
    m_statusBar->setGeometry(rightMargin, rightMargin, inner, statusBarHeight);
    // The template button is as wide as its caption, up to half the bar; a longer name ends in "...".
    auto showOnButton = [this](QString text) {
        // Doubling every & shows it literally instead of making the next letter a mnemonic.
        m_templateButton->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&"))); // no mnemonic
    };
    // The full name goes on the button first, so that the size hint measures it and not an earlier
    // shortened text.
    showOnButton(m_newRecordTemplate);
    const QFontMetrics metrics = m_templateButton->fontMetrics();
    const int wanted = m_templateButton->sizeHint().width();
    // chrome is the button's width beyond its text, that is, its frame and padding.
    const int chrome = wanted - metrics.horizontalAdvance(m_newRecordTemplate);
    // The upper bound is raised to at least templateButtonWidth so that it never falls below the
    // lower bound, as std::clamp requires. Example: an inner width of 400 and a wanted width of
    // 260 give 200, and the name is elided to 200 - chrome pixels.
    const int buttonWidth = std::clamp(wanted, templateButtonWidth, std::max(templateButtonWidth, inner / 2));
    if (buttonWidth < wanted)
        showOnButton(metrics.elidedText(m_newRecordTemplate, Qt::ElideRight, buttonWidth - chrome));
    // The status text takes the rest of the bar, less a rightMargin gap before the button.
    m_status->setGeometry(0, 0, inner - buttonWidth - rightMargin, statusBarHeight);
    m_templateButton->setGeometry(inner - buttonWidth, 0, buttonWidth, statusBarHeight);
    // With margins of 2 and a 24-pixel status bar, the pages start 28 pixels down. They end above
    // the 30-pixel record speed bar and a bottom margin.
    const int pagesTop = rightMargin + statusBarHeight + rightMargin;
    const int pagesHeight = std::max(0, height - pagesTop - recordSpeedBarHeight - rightMargin);
    m_pages->setGeometry(rightMargin, pagesTop, inner, pagesHeight);
    m_recordSpeedBar->setGeometry(rightMargin, pagesTop + pagesHeight, inner, recordSpeedBarHeight);
    layoutRecordSpeedBar();
}

void TForm1::layoutRecordSpeedBar()
{
    const int width = m_recordSpeedBar->width();
    // The position labels, one above the other, 2 pixels from the right edge; Next and Previous before them.
    const int labelsLeft = width - positionLabelGap - positionLabelWidth;
    const int labelHeight = recordSpeedBarHeight / 2;
    m_positionLabel->setGeometry(labelsLeft, 0, positionLabelWidth, labelHeight);
    m_percentLabel->setGeometry(labelsLeft, labelHeight, positionLabelWidth,
                                recordSpeedBarHeight - labelHeight);
    // In a narrow pane the buttons get smaller rather than cover each other.
    const auto buttons = static_cast<int>(m_recordButtons.size());
    // Every button, Next and Previous included, gets an equal share of the room left of the
    // labels, capped at 24. Example: a 150-pixel bar gives labelsLeft 104 and (104 - 2) / 8 =
    // 12-pixel buttons, centred with a top of (30 - 12) / 2 = 9.
    const int size = std::clamp((labelsLeft - rightMargin) / buttons, 1, recordButtonSize);
    const int top = (recordSpeedBarHeight - size) / 2;
    // Next and Previous are the last two buttons, in the order buildRecordSpeedBar adds them.
    QAbstractButton* next = m_recordButtons.last();
    QAbstractButton* previous = m_recordButtons[buttons - 2];
    next->setGeometry(labelsLeft - size, top, size, size);
    previous->setGeometry(next->x() - size, top, size, size);
    // The other buttons run left to right from the margin, touching each other.
    int left = rightMargin;
    for (int i = 0; i < buttons - 2; ++i) {
        m_recordButtons[i]->setGeometry(left, top, size, size);
        left += size;
    }
}

void TForm1::endSplitterDrag()
{
    // The split control has put the right pane's left edge at the line; the minimums then have their say.
    const int available = m_client->width() - letterColumnWidth - minimumLeftPaneWidth;
    // The right pane's new width is capped so that the left pane keeps its minimum, but it never
    // goes below the right pane's own minimum. When the two clash, the right minimum wins and
    // LayoutWindow widens the window.
    m_rightPaneWanted = std::max(m_rightPaneMinimum, std::min(m_rightPane->width(), available));
    // The wanted width is stored before the layout, which lays out the panes from it.
    LayoutWindow();
    m_speedBar->update();
    m_splitterGrip->update();
}

void TForm1::setMenuBarShown(bool shown)
{
    // There is nothing to do when the bar already has the requested state.
    if (menuBar()->isHidden() != shown)
        return;
    // The window's height changes by what the menu takes, so that the client area keeps its size.
    const int clientBefore = m_client->height();
    menuBar()->setVisible(shown);
    // The first activate lets the layout settle so that the client height can be compared; the
    // second applies the resized window. Example: showing a 22-pixel menu bar shrinks the client
    // area by 22, so the window grows by 22.
    layout()->activate();
    resize(width(), height() + clientBefore - m_client->height());
    layout()->activate();
}

void TForm1::setSpeedBarShown(bool shown)
{
    if (m_speedBar->isHidden() != shown)
        return;
    m_speedBar->setVisible(shown);
    // The speed bar lies inside the client area, so the window grows or shrinks by its height to
    // leave the panes their height.
    resize(width(), height() + (shown ? TSpeedBar::barHeight : -TSpeedBar::barHeight));
    layout()->activate();
}

void TForm1::ApplyViewOptions()
{
    // The flag keeps layouts from running while bars are shown and hidden. Its earlier value is
    // restored afterwards, so a caller that had suspended layout keeps it suspended, and the final
    // LayoutWindow then does nothing.
    const bool wasSuspended = m_layoutSuspended;
    m_layoutSuspended = true;
    const int option = m_session.database.menusAndSpeedBars;
    // A menusAndSpeedBars value of 1 shows the menu bar alone, 0 shows both bars, and any other
    // value shows the speed bar alone.
    if (option == 1) {
        setSpeedBarShown(false);
        setMenuBarShown(true);
    } else {
        setSpeedBarShown(true);
        // A speed bar that is being shown starts on its first page.
        m_speedBar->setCurrentIndex(0);
        setMenuBarShown(option == 0);
    }
    ApplyDateFormats();
    placePanesVertically();
    ApplyCaptions();
    m_layoutSuspended = wasSuspended;
    LayoutWindow();
}

void TForm1::showRecordPage(int number)
{
    // number is 1-based; numbers outside the range of tabs are ignored.
    if (number >= 1 && number <= m_pages->count())
        m_pages->setCurrentIndex(number - 1);
}
