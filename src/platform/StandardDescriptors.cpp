#include "platform/StandardDescriptors.hpp"

#include <cerrno>
#include <fcntl.h>

namespace vesk::StandardDescriptors {

void openClosedOnDevNull() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, since those below it are open by now; it stays
        // open for the life of the process, as a standard descriptor does.
        ::open("/dev/null", O_RDWR);
    }
}

} // namespace vesk::StandardDescriptors
