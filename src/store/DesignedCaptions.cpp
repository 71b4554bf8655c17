/*
 * Supplies the captions the record form is designed with, for use when no caption file replaces
 * them.
 */
#include "DesignedCaptions.h"

namespace store {

QStringList DesignedCaptions()
{
    // Twenty-eight captions; position i is the caption of field i, so the order must follow the
    // record layout's columns. A new list is built on each call, so callers may change their copy.
    return {QStringLiteral("Stamp Description:"),
            QStringLiteral("Country:"),
            QStringLiteral("Short Note:"),
            QStringLiteral("Catalog #:"),
            QStringLiteral("Condition:"),
            QStringLiteral("Date Issued:"),
            QStringLiteral("Face Value:"),
            QStringLiteral("Cost:"),
            QStringLiteral("Market Value:"),
            QStringLiteral("Small Picture:"),
            QStringLiteral("Paper Color:"),
            QStringLiteral("Watermark:"),
            QStringLiteral("Errors:"),
            QStringLiteral("Comment:"),
            QStringLiteral("Type:"),
            QStringLiteral("Format:"),
            QStringLiteral("Paper:"),
            QStringLiteral("Gum:"),
            QStringLiteral("Cancellation:"),
            QStringLiteral("Perforation:"),
            QStringLiteral("Notes:"),
            QStringLiteral("Attachment:"),
            QStringLiteral("Custom 1:"),
            QStringLiteral("Custom 2:"),
            QStringLiteral("Custom 3:"),
            QStringLiteral("Custom 4:"),
            QStringLiteral("Custom 5:"),
            QStringLiteral("Picture:")};
}

} // namespace store
