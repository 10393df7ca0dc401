#include "desktop_message_box.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

namespace platform::win32 {

namespace {

// Shared with the box's process, which fills in its own id as it starts:
// only it can, as SDL keeps the id to itself. Each side writes its own
// field, then reads the other's (sequentially consistent), so a signal that
// comes while the box's process is being made is seen by one of the two.
struct BoxNote {
  std::atomic<pid_t> process{0};  // the box's process while a box is up, else 0
  std::atomic<bool> ending{false};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "shared between processes and read in a signal handler");

BoxNote* note = nullptr;
bool showing = false;  // the main thread is inside SDL's box call

// SDL may make a second process for one box (zenity, when its own X11 box
// fails); the first is reaped by then.
void ForgetReapedChild() {
  if (showing && note) note->process = 0;
}

// Runs in every child the process forks, before fork returns there.
void NoteChild() {
  if (!showing || !note) return;
  note->process = getpid();
  if (note->ending) _exit(1);
}

// SDL shows its box in a process of its own, where a signal can end it;
// where no process can be made (a limit on them), it shows the box in ours,
// where nothing but its OK ends it. Asked first with a child that ends at
// once: the box's text is on stderr already.
bool ProcessCanBeMade() {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return true;
}

}  // namespace

void PrepareMessageBoxes() {
  if (note) return;
  void* page = mmap(nullptr, sizeof(BoxNote), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return;  // boxes then wait for their OK, as SDL's do
  note = new (page) BoxNote;
  pthread_atfork(ForgetReapedChild, nullptr, NoteChild);
}

void ShowEndableMessageBox(SDL_Window* owner, const char* caption, const char* text) {
  if (note && note->ending) return;
  if (!ProcessCanBeMade()) return;
  showing = true;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, owner);
  showing = false;
  // SDL has reaped the box's process by now; its id may be anyone's next.
  if (note) note->process = 0;
}

void EndMessageBoxes() {
  if (!note) return;
  const int savedErrno = errno;
  note->ending = true;
  // SIGKILL, as the box's process keeps our handlers (fork) or has its own.
  if (const pid_t box = note->process; box > 0) kill(box, SIGKILL);
  errno = savedErrno;
}

}  // namespace platform::win32
