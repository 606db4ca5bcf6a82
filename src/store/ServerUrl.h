#pragma once
#include <QString>

namespace halvo {

// The backend base URL, read on every call: "state.server_url" of the box "dev" when it
// is non-empty text (taken exactly as stored), else the built-in default of this build.
QString server_url();

}  // namespace halvo
