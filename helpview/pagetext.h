#pragma once

#include <QString>

namespace quelvara {

// A help page as a reader hears it: its title and the text the page is drawn from, in reading
// order, without markup; a picture is its caption.
struct PageText {
    QString title;
    QString text;
};

// Page 1 to 10 from the embedded page sources; empty for any other number.
PageText helpPageText(int page);

// The same for the source text of a page.
PageText pageTextFromSource(const QString& source);

} // namespace quelvara
