#pragma once
// What to do about a clipboard change: the automatic processing runs only when it is switched
// on, text is offered, Pelbar is not the active application and the new content is not Pelbar's
// own copy; a change that comes while a pass runs is refused with a notice.

enum class ClipboardAction { Ignore, RefuseBusy, Process };

struct ClipboardSituation {
    bool automatic = false;   // chkAuto is checked
    bool textOffered = false; // the clipboard holds non-empty text or HTML
    bool appActive = false;   // one of Pelbar's windows is active
    bool ownCopy = false;     // Pelbar's own data (during or after its copy, or served back)
    bool busy = false;        // a formatting pass is running
};

ClipboardAction DecideClipboardAction(const ClipboardSituation& s);
