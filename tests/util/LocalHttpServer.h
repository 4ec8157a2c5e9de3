#pragma once

// A one-answer HTTP server on 127.0.0.1 for tests: it listens on an ephemeral port from its
// construction to its destruction and answers every request with the same response, or accepts
// the connection, reads the request and then stalls (never answers) until it is destroyed.
// Every wait inside polls a stop flag, so the destructor always returns promptly.

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testutil
{

class LocalHttpServer
{
public:
  struct Response
  {
    int status = 200;
    std::string body;
    bool stall = false; // accept and read the request, then never answer
  };

  explicit LocalHttpServer(Response response) : mResponse(std::move(response))
  {
    mListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (mListener < 0 || bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || listen(mListener, 8) != 0 || getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { Run(); });
  }

  ~LocalHttpServer()
  {
    mStop = true;
    if (mThread.joinable())
      mThread.join();
    if (mListener >= 0)
      close(mListener);
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  /** The listening port, 0 when the server could not start. */
  int Port() const { return mPort; }

  /** "http://127.0.0.1:<port>" */
  std::string Site() const { return "http://127.0.0.1:" + std::to_string(mPort); }

  /** The first lines ("GET /path HTTP/1.1") of the requests received so far. */
  std::vector<std::string> RequestLines() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequestLines;
  }

  /** A port on 127.0.0.1 on which nothing listens (it was free a moment ago). */
  static int ClosedPort()
  {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    if (fd >= 0)
      close(fd);
    return port;
  }

private:
  static constexpr int kPollMs = 20;

  // Waits until fd is readable or the server stops; true when readable.
  bool WaitReadable(int fd) const
  {
    while (!mStop)
    {
      pollfd entry{fd, POLLIN, 0};
      const int ready = poll(&entry, 1, kPollMs);
      if (ready > 0)
        return true;
      if (ready < 0 && errno != EINTR)
        return false;
    }
    return false;
  }

  void Run()
  {
    while (WaitReadable(mListener))
    {
      const int connection = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0)
        continue;
      Serve(connection);
      close(connection);
    }
  }

  void Serve(int connection)
  {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(connection))
    {
      const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
      if (n <= 0)
        return;
      request.append(buffer, static_cast<size_t>(n));
    }
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mRequestLines.push_back(request.substr(0, request.find("\r\n")));
    }
    if (mResponse.stall)
    {
      while (!mStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
      return;
    }
    std::string reply = "HTTP/1.1 " + std::to_string(mResponse.status) + " Test\r\nContent-Type: text/plain\r\n"
                        + "Content-Length: " + std::to_string(mResponse.body.size()) + "\r\nConnection: close\r\n\r\n"
                        + mResponse.body;
    size_t sent = 0;
    while (sent < reply.size() && !mStop)
    {
      const ssize_t n = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0)
        return;
      sent += static_cast<size_t>(n);
    }
  }

  Response mResponse;
  int mListener = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::thread mThread;
  mutable std::mutex mMutex;
  std::vector<std::string> mRequestLines;
};

} // namespace testutil
