/*
 * Implements the node tree behind Expression. Each node fixes its value kind, and for text its
 * width, when it is built, and answers through the virtual accessor of that kind (text, number,
 * day, logical or memo) for one RecordSource. Leaves read a field or hold a constant; composite
 * nodes share one or two operands and combine their results, so a call on the root walks the tree
 * once per record. The base accessors throw logic_error, and text nodes may override appendText to
 * write straight into one buffer instead of building strings. noRecord() gives a record whose
 * every read throws logic_error.
 */
#include "ExpressionNode.h"

#include "Date.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace dbase {

namespace {

// The last day dBASE dates reach: 31 December 9999.
constexpr long lastDay = 5373484;

std::string fitted(std::string_view bytes, std::size_t width)
{
    // Cuts to the width, then pads with blanks: "ABCDE" at width 3 gives "ABC", and "AB" at width
    // 4 gives "AB  ".
    std::string text(bytes.substr(0, width));
    text.resize(width, ' ');
    return text;
}

constexpr unsigned char upperOf(unsigned char c)
{
    // The letters from 0xE0 sit exactly 0x20 above their capitals, as ASCII ones do. š, œ, ž and ÿ
    // have their capitals elsewhere, so they are mapped one by one below.
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à..þ, but not the division sign
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: // š
        return 0x8A;
    case 0x9C: // œ
        return 0x8C;
    case 0x9E: // ž
        return 0x8E;
    case 0xFF: // ÿ
        return 0x9F;
    default:
        return c;
    }
}

// The capital of every Windows-1252 byte, looked up: keys of whole tables are folded byte by byte. Made
// when compiling, so that a lookup has no first-use check.
constexpr std::array<unsigned char, 256> capitalsCp1252 = [] {
    // Holds upperOf of each of the 256 byte values, so upperCp1252 is a single index.
    std::array<unsigned char, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = upperOf(static_cast<unsigned char>(byte));
    return table;
}();

unsigned char upperCp1252(unsigned char c)
{
    return capitalsCp1252[c];
}

class FieldNode : public ExpressionNode
{
public:
    FieldNode(ValueKind kind, std::size_t width, std::size_t index)
        : ExpressionNode(kind, width), index_(index)
    {}
    bool isConstant() const override { return false; }
    bool isFieldReference() const override { return true; }
    void addFieldsRead(std::vector<std::size_t>& fields) const override { fields.push_back(index_); }

    // The stored bytes are cut or padded to the field width, so the result is exactly width()
    // bytes whatever length the record supplies.
    std::string text(const RecordSource& record) const override
    {
        return fitted(record.fieldBytes(index_), width());
    }
    void appendText(const RecordSource& record, std::string& out) const override
    {
        // Gives the same result as text() without a temporary string: the bytes are cut to the
        // width, and any shortfall is appended as blanks.
        const std::string_view bytes = record.fieldBytes(index_).substr(0, width());
        out.append(bytes);
        out.append(width() - bytes.size(), ' ');
    }
    // An unreadable number counts as 0, as a blank one does.
    ExpressionDecimal number(const RecordSource& record) const override
    {
        return ExpressionDecimal::parse(record.fieldBytes(index_)).value_or(ExpressionDecimal());
    }
    // An unreadable date counts as the blank date.
    long day(const RecordSource& record) const override
    {
        const std::optional<Date> date = Date::fromStored(record.fieldBytes(index_));
        // A blank date and a date that Date::fromStored refuses both become day 0, which DateText
        // turns back into eight blanks.
        return date && !date->isBlank() ? date->julianDay() : 0;
    }
    bool logical(const RecordSource& record) const override
    {
        const std::string_view bytes = record.fieldBytes(index_);
        // True only when the first byte is T, t, Y or y; F, N, a blank or an empty field give
        // false.
        return !bytes.empty() && std::string_view("TtYy").find(bytes[0]) != std::string_view::npos;
    }
    std::string memo(const RecordSource& record) const override { return record.memoText(index_); }

private:
    std::size_t index_;
};

class TextConstant : public ExpressionNode
{
public:
    explicit TextConstant(std::string value)
        : ExpressionNode(ValueKind::Text, value.size()), value_(std::move(value))
    {}
    bool isConstant() const override { return true; }
    // A constant's width is its length, fixed at construction, so text() always matches width().
    std::string text(const RecordSource&) const override { return value_; }
    void appendText(const RecordSource&, std::string& out) const override { out += value_; }

private:
    std::string value_;
};

class NumberConstant : public ExpressionNode
{
public:
    explicit NumberConstant(const ExpressionDecimal& value)
        : ExpressionNode(ValueKind::Number, 0), value_(value)
    {}
    bool isConstant() const override { return true; }
    // Number and date constants have width 0, as only text nodes carry a width.
    ExpressionDecimal number(const RecordSource&) const override { return value_; }

private:
    ExpressionDecimal value_;
};

class DateConstant : public ExpressionNode
{
public:
    explicit DateConstant(long day) : ExpressionNode(ValueKind::Date, 0), day_(day) {}
    bool isConstant() const override { return true; }
    long day(const RecordSource&) const override { return day_; }

private:
    long day_;
};

// Common ground of nodes over one or two operands.
class CompositeNode : public ExpressionNode
{
public:
    // The operands are taken by reference so that callers may read them in the same full expression.
    CompositeNode(ValueKind kind, std::size_t width, const ExpressionNodePtr& first,
                  const ExpressionNodePtr& second = nullptr)
        : ExpressionNode(kind, width), first_(first), second_(second)
    {}
    // A node is constant only when every operand is, so one field anywhere below makes the whole
    // subtree depend on the record.
    bool isConstant() const override { return first_->isConstant() && (!second_ || second_->isConstant()); }
    void addFieldsRead(std::vector<std::size_t>& fields) const override
    {
        // Fields are pushed left operand first, duplicates included; Expression sorts them and
        // removes the duplicates.
        first_->addFieldsRead(fields);
        if (second_)
            second_->addFieldsRead(fields);
    }

protected:
    const ExpressionNode& first() const { return *first_; }
    const ExpressionNode& second() const { return *second_; }

private:
    ExpressionNodePtr first_;
    ExpressionNodePtr second_;
};

class Concatenation : public CompositeNode
{
public:
    // The width is the sum of the operand widths in both forms, because the minus form only moves
    // blanks and never drops them.
    Concatenation(ExpressionNodePtr left, ExpressionNodePtr right, bool moveBlanks)
        : CompositeNode(ValueKind::Text, left->width() + right->width(), std::move(left), std::move(right)),
          moveBlanks_(moveBlanks)
    {}
    std::string text(const RecordSource& record) const override
    {
        std::string left = first().text(record);
        const std::string right = second().text(record);
        // Plain + joins the two parts as they are: "AB  " + "CD " is "AB  CD ".
        if (!moveBlanks_)
            return left + right;
        const std::size_t kept = left.find_last_not_of(' ') + 1; // npos + 1 is 0 for an all-blank text
        const std::size_t blanks = left.size() - kept;
        // In the minus form, "AB  " - "CD " gives "ABCD   ": the two trailing blanks of the left
        // part go after the right part, and the width stays 7.
        left.resize(kept);
        left += right;
        left.append(blanks, ' ');
        return left;
    }
    void appendText(const RecordSource& record, std::string& out) const override
    {
        // from marks where this node's output starts, so only its own bytes are inspected; text
        // already in the buffer from enclosing nodes stays untouched.
        const std::size_t from = out.size();
        first().appendText(record, out);
        if (!moveBlanks_) {
            second().appendText(record, out);
            return;
        }
        std::size_t kept = out.size();
        // The scan stops at from, so blanks belonging to earlier output are never moved.
        while (kept > from && out[kept - 1] == ' ')
            --kept;
        const std::size_t blanks = out.size() - kept;
        out.resize(kept);
        second().appendText(record, out);
        out.append(blanks, ' ');
    }

private:
    bool moveBlanks_;
};

class NumberSum : public CompositeNode
{
public:
    NumberSum(ExpressionNodePtr left, ExpressionNodePtr right, bool subtract)
        : CompositeNode(ValueKind::Number, 0, std::move(left), std::move(right)), subtract_(subtract)
    {}
    ExpressionDecimal number(const RecordSource& record) const override
    {
        // The left operand is evaluated first. Decimal Overflow is turned into ExpressionFault,
        // which Expression reports with the expression's text.
        try {
            const ExpressionDecimal left = first().number(record);
            const ExpressionDecimal right = second().number(record);
            return subtract_ ? left - right : left + right;
        } catch (const ExpressionDecimal::Overflow& overflow) {
            throw ExpressionFault(overflow.what());
        }
    }

private:
    bool subtract_;
};

class Negation : public CompositeNode
{
public:
    explicit Negation(ExpressionNodePtr operand) : CompositeNode(ValueKind::Number, 0, std::move(operand)) {}
    // Negation leaves the magnitude unchanged, and a zero stays non-negative.
    ExpressionDecimal number(const RecordSource& record) const override { return -first().number(record); }
};

class DateShift : public CompositeNode
{
public:
    DateShift(ExpressionNodePtr date, ExpressionNodePtr days, bool subtract)
        : CompositeNode(ValueKind::Date, 0, std::move(date), std::move(days)), subtract_(subtract)
    {}
    long day(const RecordSource& record) const override
    {
        const long start = first().day(record);
        std::int64_t days = 0;
        try {
            // The day count is truncated toward zero, so adding 1.9 moves the date one day. A
            // count too large for 64 bits raises the same out-of-range fault.
            days = second().number(record).truncated();
        } catch (const ExpressionDecimal::Overflow&) {
            throw ExpressionFault("the date lies outside the years 1 to 9999");
        }
        // Bounding the count by lastDay before the cast keeps the conversion to long and the sum
        // in range even where long has 32 bits, since each term is at most 5373484.
        if (days > lastDay || days < -lastDay)
            throw ExpressionFault("the date lies outside the years 1 to 9999");
        const long result = subtract_ ? start - static_cast<long>(days) : start + static_cast<long>(days);
        // Day 0 passes and is read as the blank date; anything below it or past lastDay is
        // refused.
        if (result < 0 || result > lastDay)
            throw ExpressionFault("the date lies outside the years 1 to 9999");
        return result;
    }

private:
    bool subtract_;
};

class DateDifference : public CompositeNode
{
public:
    DateDifference(ExpressionNodePtr left, ExpressionNodePtr right)
        : CompositeNode(ValueKind::Number, 0, std::move(left), std::move(right))
    {}
    ExpressionDecimal number(const RecordSource& record) const override
    {
        // Blank dates count as day 0, so a blank date minus a real date yields minus that date's
        // day number.
        return ExpressionDecimal::fromInteger(first().day(record) - second().day(record));
    }
};

class Upper : public CompositeNode
{
public:
    explicit Upper(ExpressionNodePtr operand)
        : CompositeNode(ValueKind::Text, operand->width(), std::move(operand))
    {}
    std::string text(const RecordSource& record) const override
    {
        std::string value = first().text(record);
        // Each byte is mapped on its own through the table, so the width does not change.
        for (char& c : value)
            c = static_cast<char>(upperCp1252(static_cast<unsigned char>(c)));
        return value;
    }
    void appendText(const RecordSource& record, std::string& out) const override
    {
        const std::size_t from = out.size();
        first().appendText(record, out);
        // Only the bytes the operand appended, from from onwards, are folded; earlier content in
        // the buffer is left as it was.
        for (std::size_t i = from; i < out.size(); ++i)
            out[i] = static_cast<char>(upperCp1252(static_cast<unsigned char>(out[i])));
    }
};

class Substring : public CompositeNode
{
public:
    Substring(ExpressionNodePtr operand, std::size_t start, std::size_t width)
        : CompositeNode(ValueKind::Text, width, std::move(operand)), start_(start)
    {}
    std::string text(const RecordSource& record) const override
    {
        // start_ is a zero-based offset. std::string::substr throws out_of_range when start_ lies
        // past the end, and cuts the count at the end of the text.
        return first().text(record).substr(start_, width());
    }
    void appendText(const RecordSource& record, std::string& out) const override
    {
        const std::size_t from = out.size();
        first().appendText(record, out);
        const std::size_t length = out.size() - from;
        // Matches substr in text(): a start beyond the end throws out_of_range, and a start at the
        // end yields nothing.
        if (start_ > length)
            throw std::out_of_range("substring start beyond its text");
        // The operand's bytes before start_ are erased, then the rest is cut to at most width().
        // For example, an operand of "ABCDEF" with start_ 2 and width 3 leaves "CDE".
        out.erase(from, start_);
        out.resize(from + std::min(width(), length - start_));
    }

private:
    std::size_t start_;
};

class MemoLine : public CompositeNode
{
public:
    MemoLine(ExpressionNodePtr memo, std::size_t line, std::size_t width)
        : CompositeNode(ValueKind::Text, width, std::move(memo)), line_(line)
    {}
    std::string text(const RecordSource& record) const override
    {
        const std::string memo = first().memo(record);
        std::size_t begin = 0;
        for (std::size_t line = 1; line < line_; ++line) {
            const std::size_t end = memo.find_first_of("\r\n", begin);
            // A memo with fewer lines than asked for yields all blanks; a line_ of 0 or 1 reads
            // the first line.
            if (end == std::string::npos)
                return std::string(width(), ' ');
            begin = end + (memo.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        // The last line may have no line break, so end falls back to the memo's size.
        const std::size_t end = std::min(memo.find_first_of("\r\n", begin), memo.size());
        return fitted(std::string_view(memo).substr(begin, end - begin), width());
    }

private:
    std::size_t line_;
};

class NumberText : public CompositeNode
{
public:
    NumberText(ExpressionNodePtr number, int length, int decimals)
        : CompositeNode(ValueKind::Text, static_cast<std::size_t>(length), std::move(number)),
          decimals_(decimals)
    {}
    // Fewer decimals when the requested ones do not fit; asterisks when even the whole part does not.
    std::string text(const RecordSource& record) const override
    {
        const ExpressionDecimal value = first().number(record);
        // Tries the requested decimals, then one fewer each time down to none. With width 6 and 2
        // decimals: 123.456 gives "123.46"; 1234.5 gives "1234.50" (7 bytes), then "1234.5";
        // 1234567 never fits and gives "******".
        for (int decimals = decimals_; decimals >= 0; --decimals) {
            const std::string digits = value.format(decimals);
            if (digits.size() <= width())
                return std::string(width() - digits.size(), ' ') + digits;
        }
        return std::string(width(), '*');
    }

private:
    int decimals_;
};

class DateText : public CompositeNode
{
public:
    explicit DateText(ExpressionNodePtr date) : CompositeNode(ValueKind::Text, 8, std::move(date)) {}
    std::string text(const RecordSource& record) const override
    {
        const long day = first().day(record);
        // Day 0, the blank date, becomes eight blanks rather than a formatted date.
        if (day == 0)
            return std::string(8, ' ');
        const Date date = Date::fromJulianDay(day);
        // A day that Date::fromJulianDay cannot turn into a valid date is refused rather than
        // written.
        if (!date.isValid())
            throw ExpressionFault("the date lies outside the years 1 to 9999");
        return date.toStored();
    }
};

class NoRecord : public RecordSource
{
public:
    std::string_view fieldBytes(std::size_t) const override
    {
        // A constant subtree contains no FieldNode, since FieldNode reports itself as not
        // constant, so any read here means a field was reached through this record.
        throw std::logic_error("a constant read a field");
    }
    std::string memoText(std::size_t) const override { throw std::logic_error("a constant read a memo"); }
};

} // namespace

std::string ExpressionNode::text(const RecordSource&) const
{
    // Each node overrides only the accessors of its own kind; a call for any other kind throws
    // logic_error, not ExpressionFault, so evaluateInto does not rewrite it.
    throw std::logic_error("not a text node");
}

void ExpressionNode::appendText(const RecordSource& record, std::string& out) const
{
    // FieldNode, TextConstant, Concatenation, Upper and Substring override this to write in place;
    // MemoLine, NumberText and DateText go through this path and a temporary string.
    out += text(record);
}

ExpressionDecimal ExpressionNode::number(const RecordSource&) const
{
    throw std::logic_error("not a number node");
}

long ExpressionNode::day(const RecordSource&) const
{
    throw std::logic_error("not a date node");
}

bool ExpressionNode::logical(const RecordSource&) const
{
    throw std::logic_error("not a logical node");
}

std::string ExpressionNode::memo(const RecordSource&) const
{
    throw std::logic_error("not a memo node");
}

ExpressionNodePtr makeFieldNode(const FieldDescriptor& field, std::size_t index)
{
    // Kinds are tried in the order number, date, logical, memo; a field that is none of these is
    // read as text.
    ValueKind kind = ValueKind::Text;
    if (field.isNumeric())
        kind = ValueKind::Number;
    else if (field.isDate())
        kind = ValueKind::Date;
    else if (field.isLogical())
        kind = ValueKind::Logical;
    else if (field.isMemo())
        kind = ValueKind::Memo;
    // Only text fields give the node a width, their length; every other kind gets 0.
    return std::make_shared<FieldNode>(kind, field.isText() ? field.length : 0, index);
}

ExpressionNodePtr makeTextConstant(std::string value)
{
    return std::make_shared<TextConstant>(std::move(value));
}

ExpressionNodePtr makeNumberConstant(const ExpressionDecimal& value)
{
    return std::make_shared<NumberConstant>(value);
}

ExpressionNodePtr makeDateConstant(long day)
{
    return std::make_shared<DateConstant>(day);
}

ExpressionNodePtr makeConcatenation(ExpressionNodePtr left, ExpressionNodePtr right, bool moveBlanks)
{
    return std::make_shared<Concatenation>(std::move(left), std::move(right), moveBlanks);
}

ExpressionNodePtr makeNumberSum(ExpressionNodePtr left, ExpressionNodePtr right, bool subtract)
{
    return std::make_shared<NumberSum>(std::move(left), std::move(right), subtract);
}

ExpressionNodePtr makeNegation(ExpressionNodePtr operand)
{
    return std::make_shared<Negation>(std::move(operand));
}

ExpressionNodePtr makeDateShift(ExpressionNodePtr date, ExpressionNodePtr days, bool subtract)
{
    return std::make_shared<DateShift>(std::move(date), std::move(days), subtract);
}

ExpressionNodePtr makeDateDifference(ExpressionNodePtr left, ExpressionNodePtr right)
{
    return std::make_shared<DateDifference>(std::move(left), std::move(right));
}

ExpressionNodePtr makeUpper(ExpressionNodePtr operand)
{
    return std::make_shared<Upper>(std::move(operand));
}

ExpressionNodePtr makeSubstring(ExpressionNodePtr operand, std::size_t start, std::size_t width)
{
    return std::make_shared<Substring>(std::move(operand), start, width);
}

ExpressionNodePtr makeMemoLine(ExpressionNodePtr memo, std::size_t line, std::size_t width)
{
    return std::make_shared<MemoLine>(std::move(memo), line, width);
}

ExpressionNodePtr makeNumberText(ExpressionNodePtr number, int length, int decimals)
{
    return std::make_shared<NumberText>(std::move(number), length, decimals);
}

ExpressionNodePtr makeDateText(ExpressionNodePtr date)
{
    return std::make_shared<DateText>(std::move(date));
}

const RecordSource& noRecord()
{
    // A single shared instance, made on first use; it holds no state, so every caller can share
    // it.
    static const NoRecord instance;
    return instance;
}

} // namespace dbase
