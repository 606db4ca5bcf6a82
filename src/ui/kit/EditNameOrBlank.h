#pragma once
// The name dialog for names a blank or empty answer may mean something to (the caller
// decides what): the text exactly as typed, none when closed without confirming.
#include "ui/kit/Dialogs.h"

namespace halvo {

QCoro::Task<std::optional<QString>> dEditNameOrBlank(QString title, EditNameOptions options = {});

}  // namespace halvo
