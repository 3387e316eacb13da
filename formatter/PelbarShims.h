#pragma once
// The desktop facilities the window uses, replaceable by fakes in tests.
// A null member means: use the real one.

class AppActivity;
class Balloons;
class ClipboardWatch;
class TrayProbe;

struct PelbarShims {
    ClipboardWatch* clipboardWatch = nullptr;
    TrayProbe* trayProbe = nullptr;
    Balloons* balloons = nullptr;
    AppActivity* appActivity = nullptr;
};
