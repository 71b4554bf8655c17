/*
 * Shows the not-found text in an error box on the owner window, with its help context.
 */
#include "TBrowser.h"

#include "controls/MessageBoxes.h"

namespace web {

void TBrowser::NotFound()
{
    messages::error(m_owner, QString::fromLatin1(NotFoundMessage), NotFoundHelpContext);
}

} // namespace web
