#include "CommonAbbreviations.h"

#include <QFile>

TGridRows CommonAbbreviationRows() {
    // Built into the program, so it is there wherever the program was installed or copied.
    QFile file(":/zerafin/CommonAbbreviations.txt");
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return FromFileRows(
        ini::ParseNameValueLines(std::string_view(bytes.constData(), bytes.size())));
}
