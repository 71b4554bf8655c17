#pragma once

#include "printing/LabelRun.h"
#include "printing/LabelSettings.h"
#include "printing/LabelStocks.h"
#include "printing/PagePainter.h"
#include "ReportCatalog.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

// The stocks of the shipped stock files the label tests print on.
namespace stock {
inline const QString address = QStringLiteral("5160 Address 1 x 2-5/8 in, 30 per sheet");
inline const QString europeanAddress = QStringLiteral("L7160 Address 63.5 x 38.1 mm, 21 per sheet");
inline const QString shipping = QStringLiteral("5163 Shipping 2 x 4 in, 10 per sheet");
inline const QString round = QStringLiteral("22807 Round 2 in, 12 per sheet");
} // namespace stock

// A catalog of stamps and the labels printed from it.
struct LabelCatalog : ReportCatalog
{
    // A definition on a stock of the stock files the build wrote, description then country on the label,
    // with the body margins given (inches, or centimetres for a European stock).
    static printing::TLabelRec onStock(int type, const QString& name, const char* bodyLeft = "0.2",
                                       const char* bodyTop = "0.15")
    {
        printing::TLabelRec label;
        label.LabelTypeOption = type;
        label.StockName = name;
        label.UnitsOption = type == printing::TLabelRec::Europe ? 1 : 0;
        label.PageSizeOption = printing::StockPaperOption(type);
        label.BodyLeft = QString::fromLatin1(bodyLeft);
        label.BodyTop = QString::fromLatin1(bodyTop);
        label.SetLines({{field::description, false}, {field::country, false}});
        EXPECT_TRUE(printing::ApplyStock(label, QStringLiteral(TESSARY_PROGRAM_DIR)).isEmpty())
            << name.toStdString();
        return label;
    }

    void addStamps(int count)
    {
        for (int i = 1; i <= count; ++i)
            add({.description = QStringLiteral("Stamp%1").arg(i, 2, 10, QLatin1Char('0')),
                 .country = QStringLiteral("Land%1").arg(i)});
    }

    std::unique_ptr<printing::LabelRun> labelRun(const printing::TLabelRec& label, int copies, bool single)
    {
        m_fields = std::make_unique<printing::ReportFields>(fields());
        m_records = std::make_unique<printing::ReportRecords>(browse());
        return std::make_unique<printing::LabelRun>(printing::LabelRunSettingsOf(label, copies, single),
                                                    *m_fields, *m_records);
    }

    // Runs the labels over every record (or the current one) into pages kept in memory.
    printing::PageRecorder runLabels(const printing::TLabelRec& label, int copies = 1, bool single = false)
    {
        printing::PageRecorder pages;
        auto run = labelRun(label, copies, single);
        printing::PageEngine engine(pages);
        EXPECT_TRUE(run->Run(engine));
        return pages;
    }

    QString labelsToPdf(const printing::TLabelRec& label, const QString& path, int copies = 1)
    {
        printing::PdfPages pdf(path);
        auto run = labelRun(label, copies, false);
        printing::PageEngine engine(pdf);
        EXPECT_TRUE(run->Run(engine));
        return path;
    }

private:
    std::unique_ptr<printing::ReportFields> m_fields;
    std::unique_ptr<printing::ReportRecords> m_records;
};

// A word of a PDF as poppler places it, in inches from the page's top-left corner.
struct PdfWord
{
    int page = 0;
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// Every word of every page, read back with pdftotext -bbox-layout.
inline std::vector<PdfWord> pdfWords(const QString& pdf)
{
    const QString xhtml =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    std::vector<PdfWord> words;
    QXmlStreamReader reader(xhtml);
    int page = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("page")) {
            ++page;
        } else if (reader.name() == QLatin1String("word")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            PdfWord word;
            word.page = page;
            const auto inches = [&attributes](const char* name) {
                return attributes.value(QLatin1String(name)).toDouble() / 72;
            };
            word.xMin = inches("xMin");
            word.yMin = inches("yMin");
            word.xMax = inches("xMax");
            word.yMax = inches("yMax");
            word.text = reader.readElementText();
            words.push_back(word);
        }
    }
    return words;
}

// The texts of a page record whose line tops lie inside the rectangle, in printing order.
inline QStringList textsIn(const printing::PageRecord& page, const QRectF& rect)
{
    QStringList texts;
    for (const printing::PageRecord::Text& text : page.texts) {
        if (rect.contains(QPointF(text.x, text.top)))
            texts.append(text.text);
    }
    return texts;
}
