// A small file system of its own (tmpfs) mounted on a test's folder, so that a full disk is a
// real one: writes fail with ENOSPC part-way, as on a user's full disk. Mounting needs root (or
// CAP_SYS_ADMIN); where it is refused, ok() is false and why() says so, for the test to skip.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    SmallDisk(const std::string& folder, long bytes) : folder_(folder)
    {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::string("a small disk needs the right to mount a tmpfs: ") + std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }

    // Fills every byte that is left with a file of that name; true when the disk ended full.
    bool Fill(const std::string& name = "filler") const
    {
        const int fd = ::open((folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        static const char block[4096] = {};
        ssize_t n = 0;
        while ((n = ::write(fd, block, sizeof block)) > 0) {
        }
        const bool full = n < 0 && errno == ENOSPC;
        // Any last bytes that fit in a partly used page.
        while (full && ::write(fd, block, 1) == 1) {
        }
        ::close(fd);
        return full;
    }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string why_;
};
