/*
 * Builds the borderless wait box: a caption label over a centred Stop button that calls Stop on
 * the writer passed in. The dialog shows the wait cursor, while the button keeps the arrow.
 */
#include "THtmlWaitDlg.h"

#include "HtmlWriter.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace html {

THtmlWaitDlg::THtmlWaitDlg(HtmlWriter& writer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("HtmlWaitDlg"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromLatin1(Caption), this);
    text->setObjectName(QStringLiteral("WaitText"));
    layout->addWidget(text);
    auto* stop = new QPushButton(QStringLiteral("&Stop"), this);
    stop->setObjectName(QStringLiteral("Stop"));
    stop->setCursor(Qt::ArrowCursor);
    layout->addWidget(stop, 0, Qt::AlignHCenter);
    // The writer is captured by reference, so it must outlive this dialog.
    connect(stop, &QPushButton::clicked, this, [&writer] { writer.Stop(); });
    setCursor(Qt::WaitCursor);
}

} // namespace html
