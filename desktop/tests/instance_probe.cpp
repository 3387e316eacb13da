// Test helper: a program that does nothing but start as a single instance.
// usage: desktop_instance_probe NAME FOLDER [COMMAND [PAYLOAD-HEX]]
// Prints "role primary|handed-over|no-answer|refused". The running copy also takes "OPEN",
// prints "request COMMAND PAYLOAD-HEX" for every request it is handed, and runs until killed.
// A second start ends with 0 when handed over, 1 without an answer, 2 when refused.
#include "SingleInstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: desktop_instance_probe NAME FOLDER [COMMAND [PAYLOAD-HEX]]\n", stderr);
        return 64;
    }
    const QString command = argc > 3 ? QString::fromLatin1(argv[3]) : TSingleInstance::ShowCommand;
    const QString payload = argc > 4 ? QString::fromUtf8(QByteArray::fromHex(argv[4])) : QString();
    TSingleInstance instance(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    instance.AcceptCommands({QStringLiteral("OPEN")});
    QObject::connect(&instance, &TSingleInstance::Requested,
                     [](const QString& command, const QString& payload) {
                         std::printf("request %s %s\n", qPrintable(command),
                                     payload.toUtf8().toHex().constData());
                         std::fflush(stdout);
                     });
    const char* roles[] = {"primary", "handed-over", "no-answer", "refused"};
    const TSingleInstance::TRole role = instance.Start(command, payload);
    std::printf("role %s\n", roles[static_cast<int>(role)]);
    std::fflush(stdout);
    switch (role) {
    case TSingleInstance::TRole::Primary:
        return QCoreApplication::exec();
    case TSingleInstance::TRole::HandedOver:
        return 0;
    case TSingleInstance::TRole::NoAnswer:
        return 1;
    case TSingleInstance::TRole::Refused:
        return 2;
    }
    return 3;
}
