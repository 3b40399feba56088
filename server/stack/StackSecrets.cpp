/*
 * Makes the secrets file if there is none, then reads it back through the account service's own
 * loader. A new file takes the same path as an old one, so environment variables override it on
 * the first start too.
 */
#include "server/stack/StackSecrets.h"

#include "server/account/core/AccountSettings.h"
#include "server/account/core/Secrets.h"
#include "server/account/service/AccountSecrets.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace punto::stack {
namespace {

constexpr std::size_t SecretBytes = 32;

// Reads errno, so it has to be called before any other system call can change it.
std::runtime_error fileError(const std::filesystem::path& file, const char* what)
{
    return std::runtime_error("the secrets file " + file.string() + " cannot be " + what + ": " + std::strerror(errno));
}

// Writes fresh secrets into a file that did not exist, readable by its owner alone. False when
// another process made it first (then that one is read).
bool createSecretsFile(const std::filesystem::path& file)
{
    // O_EXCL makes the check and the creation one step, so two processes cannot both write. The
    // mode is given at creation, leaving no moment when others could open the file.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw fileError(file, "created");
    }
    std::string text = "# Made on the stack's first start; its services share these. Keep it private.\n";
    for (const char* key : { "shared_secret", "table_secret", "device_key", "operator_token" })
        text += std::string(key) + " = " + account::randomToken(SecretBytes) + "\n";
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A write may take only part: if 100 of 300 bytes go out, the next round starts at byte
        // 100 with 200 left.
        ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // The error is built before close and unlink can overwrite errno. The half-written
            // file is removed, or the next start would read it as complete.
            auto error = fileError(file, "written");
            ::close(fd);
            ::unlink(file.c_str());
            throw error;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        auto error = fileError(file, "written");
        ::unlink(file.c_str());
        throw error;
    }
    return true;
}

} // namespace

StackSecrets loadOrCreateStackSecrets(const std::filesystem::path& file)
{
    // A failure here is not reported, because creating the file then fails with its own reason.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (createSecretsFile(file))
        spdlog::info("stack: new secrets written to {}", file.string());

    struct stat status {};
    // Mode 0640 leaves the group's read bit set and warns; 0600 leaves nothing. The start goes on
    // either way.
    if (::stat(file.c_str(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        spdlog::warn("stack: the secrets file {} can be read by other users; chmod 600 it", file.string());

    account::AccountSettings read;
    account::loadAccountSecrets(file.string(), read);
    return { read.sharedSecret, read.tableSecret, read.deviceKey, read.operatorToken };
}

} // namespace punto::stack
