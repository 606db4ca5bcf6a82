#pragma once
// A page that may want a word before the user's back closes it (an editor with unsaved
// changes asks to discard them). The navigator asks the top page through this.
#include <qcoro/qcorotask.h>

namespace halvo {

class LeaveCheck {
public:
    virtual ~LeaveCheck() = default;
    // False keeps the page open.
    virtual QCoro::Task<bool> mayLeave() = 0;
};

}  // namespace halvo
