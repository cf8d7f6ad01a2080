// Choosing a mnemonic letter per menu text, unique within its menu or menu bar.
#include "gui/mnemonics.h"

QString WithMnemonic(const QString& text, QString& taken) {
    QString escaped = text;
    escaped.replace('&', "&&");
    const auto free = [&](int at) {
        const QChar c = escaped[at];
        return c.isLetter() && !taken.contains(c.toLower());
    };
    int chosen = -1;
    for (int at = 0; at < escaped.size() && chosen < 0; ++at)
        if (free(at) && (at == 0 || !escaped[at - 1].isLetterOrNumber())) chosen = at;
    for (int at = 0; at < escaped.size() && chosen < 0; ++at)
        if (free(at)) chosen = at;
    if (chosen < 0) return escaped;
    taken += escaped[chosen].toLower();
    return escaped.left(chosen) + '&' + escaped.mid(chosen);
}
