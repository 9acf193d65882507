#pragma once
// The words a user reads for a transfer that failed, the same wherever it
// failed: a listing page or a picture.

#include "platform/text.h"

namespace pixvane::core {

enum class TransferTrouble { ConnectFailed, TimedOut, ConnectionBroken, ServerFailed };

// "无法连接服务器", "连接超时", "连接被断开", or "服务器返回" and the status.
platform::Text troubleWords(TransferTrouble trouble, long status = 0);

}  // namespace pixvane::core
