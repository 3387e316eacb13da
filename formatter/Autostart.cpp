/*
 * Writes, reads and removes a desktop-entry launcher in an autostart folder, and adds a checkable
 * tray-menu item for it. TAutostart holds the folder and program path. Entry builds the file text,
 * quoting the program for Exec and then escaping it as a string value. SetEnabled writes the file
 * through QSaveFile or deletes it, and Enabled reads it back. The menu item rereads Enabled when
 * the menu opens and after each toggle, so its check follows the file rather than the click.
 */
#include "Autostart.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const char* const FileName = "pelbar.desktop";

// One argument of an Exec key: quoted when it holds a character the key reserves, with the
// characters that stay special inside quotes escaped; '%' starts a field code, so it is doubled.
QString QuoteExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    // An empty argument gets quotes too, so it stays one argument as "".
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) needsQuotes = needsQuotes || reserved.contains(c);
    if (needsQuotes) {
        quoted.clear();
        for (QChar c : argument) {
            // Inside double quotes only these four characters keep a special meaning, so only they
            // are escaped.
            if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
            quoted += c;
        }
        quoted = '"' + quoted + '"';
    }
    // The percent sign is doubled whether or not the argument was quoted, so 50% becomes 50%%.
    return quoted.replace('%', QStringLiteral("%%"));
}

// The escapes of a desktop entry's string values, applied after the Exec quoting.
QString EscapeValue(QString value) {
    // Backslashes come first: escaping them after the others would double the backslashes those
    // replacements add. A path holding one backslash gets two from the Exec quoting and four here.
    return value.replace('\\', QStringLiteral("\\\\"))
        .replace('\n', QStringLiteral("\\n"))
        .replace('\t', QStringLiteral("\\t"))
        .replace('\r', QStringLiteral("\\r"));
}

} // namespace

TAutostart::TAutostart(QString folder, QString program)
    : folder_(std::move(folder)), program_(std::move(program)) {}

TAutostart TAutostart::ForThisProgram() {
    return TAutostart(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          "/autostart",
                      QCoreApplication::applicationFilePath());
}

QString TAutostart::FilePath() const {
    return folder_ + '/' + FileName;
}

QByteArray TAutostart::Entry(const QString& program) {
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Pelbar\n"
                                  "Comment=Makes the numbers of chemical formulas in copied text "
                                  "subscripts\n"
                                  "Comment[zh_CN]=把复制文字中化学式的数字变为下标\n");
    text += "Exec=" + EscapeValue(QuoteExecArgument(program)) + '\n';
    text += QStringLiteral("Icon=pelbar\n"
                           "Terminal=false\n"
                           "X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

bool TAutostart::Enabled() const {
    QFile file(FilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Any line that switches the launcher off makes it count as disabled, whatever section it
        // is in; a file that cannot be opened counts as absent.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

bool TAutostart::SetEnabled(bool on, QString* error) const {
    if (!on) {
        QFile file(FilePath());
        // An absent file counts as already disabled.
        if (!file.exists() || file.remove()) return true;
        *error = "无法删除自动启动文件：\n" + FilePath() + "\n" + file.errorString();
        return false;
    }
    if (!QDir().mkpath(folder_)) {
        *error = "无法创建自动启动文件夹：\n" + folder_;
        return false;
    }
    QSaveFile file(FilePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old launcher in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(Entry(program_)) < 0 || !file.commit()) {
        *error = "无法写入自动启动文件：\n" + FilePath() + "\n" + file.errorString();
        return false;
    }
    return true;
}

QAction* AddAutostartAction(QMenu& menu, const TAutostart& autostart) {
    QAction* action = menu.addAction(QStringLiteral("登录时自动启动"));
    action->setObjectName("autostartAction");
    action->setCheckable(true);
    // autostart is captured by value, so the lambdas keep their own copy after the caller's object
    // is gone.
    QObject::connect(&menu, &QMenu::aboutToShow, action,
                     [action, autostart] { action->setChecked(autostart.Enabled()); });
    QWidget* window = menu.parentWidget();
    QObject::connect(action, &QAction::triggered, action, [action, autostart, window](bool on) {
        QString error;
        if (!autostart.SetEnabled(on, &error))
            QMessageBox::warning(window, QStringLiteral("错误"), error);
        // The file is reread after each toggle, so after a failed write or delete the check shows
        // the file's real state again.
        action->setChecked(autostart.Enabled());
    });
    action->setChecked(autostart.Enabled());
    return action;
}
