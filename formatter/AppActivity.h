#pragma once
// Whether one of this program's windows is the active window. A copy made inside Pelbar itself
// must not start the automatic processing.

class TAppActivity {
public:
    virtual ~TAppActivity() = default;
    virtual bool IsActive() const = 0;
};

class TSystemAppActivity : public TAppActivity {
public:
    bool IsActive() const override;
};
