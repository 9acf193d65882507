/*
 * Maps a transfer failure to the text shown to the user.
 */
#include "core/failure_words.h"

#include "platform/encoding.h"

namespace pixvane::core {

using namespace platform::literals;

platform::Text troubleWords(TransferTrouble trouble, long status) {
  switch (trouble) {
    case TransferTrouble::ConnectFailed:
      return "无法连接服务器"_gbk;
    case TransferTrouble::TimedOut:
      return "连接超时"_gbk;
    case TransferTrouble::ConnectionBroken:
      // Breaks out to share the final return, which also covers any value outside the enum.
      break;
    case TransferTrouble::ServerFailed:
      // For example, a status of 404 is appended as the digits 404.
      return "服务器返回"_gbk + platform::wholeNumber(static_cast<std::int64_t>(status));
  }
  return "连接被断开"_gbk;
}

}  // namespace pixvane::core
