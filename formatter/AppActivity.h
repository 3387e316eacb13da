#pragma once
// Whether one of this program's windows is the active window. A copy made inside Pelbar itself
// must not start the automatic processing.

class AppActivity {
public:
    virtual ~AppActivity() = default;
    virtual bool isActive() const = 0;
};

class SystemAppActivity : public AppActivity {
public:
    bool isActive() const override;
};
