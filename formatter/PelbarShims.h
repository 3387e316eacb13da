#pragma once
// The desktop facilities the window uses, replaceable by fakes in tests.
// A null member means: use the real one.

class TAppActivity;
class TBalloons;
class TClipboardWatch;
class TTrayProbe;

struct TPelbarShims {
    TClipboardWatch* ClipboardWatch = nullptr;
    TTrayProbe* TrayProbe = nullptr;
    TBalloons* Balloons = nullptr;
    TAppActivity* AppActivity = nullptr;
};
