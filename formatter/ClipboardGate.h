#pragma once
// What to do about a clipboard change: the automatic processing runs only when it is switched
// on, text is offered, Pelbar is not the active application and the new content is not Pelbar's
// own copy; a change that comes while a pass runs is refused with a notice.

enum class TClipboardAction { Ignore, RefuseBusy, Process };

struct TClipboardSituation {
    bool Automatic = false;   // chkAuto is checked
    bool TextOffered = false; // the clipboard holds non-empty text or HTML
    bool AppActive = false;   // one of Pelbar's windows is active
    bool OwnCopy = false;     // Pelbar's own data (during or after its copy, or served back)
    bool Busy = false;        // a formatting pass is running
};

TClipboardAction DecideClipboardAction(const TClipboardSituation& s);
