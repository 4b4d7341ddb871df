#include "ui/newtable/digitkeyfilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

namespace quelvara {

namespace {

bool onlyDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool isTypedNonDigit(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste)) {
        return false;
    }
    // Ctrl/Cmd combinations are commands, unless Alt is held too: some keyboards send AltGr
    // as Ctrl+Alt, and that types characters.
    const Qt::KeyboardModifiers mods = key.modifiers();
    if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier)) {
        return false;
    }
    const QString text = key.text();
    return !text.isEmpty() && !hasControlCharacter(text) && !onlyDigits(text);
}

} // namespace

void DigitKeyFilter::install(QObject* box) {
    box->installEventFilter(new DigitKeyFilter(box));
}

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        return isTypedNonDigit(*static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::InputMethod) {
        // Composed characters count as typed: drop a commit that is not all digits.
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (!onlyDigits(input->commitString())) {
            input->setCommitString(QString());
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quelvara
