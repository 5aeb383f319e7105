// The station's other programs as the end-to-end tests run them against the shared radio
// ports: Hamlib's rigctl and Python's xmlrpc.client, each a process of its own that keeps one
// connection for as long as it runs.
#pragma once

#include <string>

#include "command_output.hpp"
#include "terminal_harness.hpp"

namespace quorvan::e2e {

// Whether a program is on the PATH.
inline bool have(const std::string& program) {
  return commandOutput("command -v " + program + " 2>/dev/null").find(program) != std::string::npos;
}

// A client of the XML-RPC port on one kept-alive connection: Python's xmlrpc.client in a
// process of its own, calling what it is told, one call a line, each argument a Python literal
// ("1", "7074000.0", "'USB'"). Going out of scope kills it.
class PythonXmlRpcClient {
 public:
  explicit PythonXmlRpcClient(int port)
      : process_({"/usr/bin/env", "python3", "-u", "-c",
                  "import ast, sys, xmlrpc.client as x\n"
                  "p = x.ServerProxy(sys.argv[1])\n"
                  "for line in sys.stdin:\n"
                  "    name, *args = line.split()\n"
                  "    print(getattr(p, name)(*map(ast.literal_eval, args)))\n",
                  "http://127.0.0.1:" + std::to_string(port)}) {}
  // The call's answer as Python prints it.
  std::string call(const std::string& methodAndArguments) {
    process_.writeInput(methodAndArguments + "\n");
    return process_.readLine();
  }

 private:
  BackgroundProcess process_;
};

// Hamlib's rigctl on the rigctl port, reading its commands from standard input: one connection
// for as long as it runs.
class InteractiveRigctl {
 public:
  explicit InteractiveRigctl(int port)
      : process_({"/usr/bin/env", "rigctl", "-m", "2", "-r", "127.0.0.1:" + std::to_string(port)}) {
  }
  void command(const std::string& line) { process_.writeInput(line + "\n"); }

 private:
  BackgroundProcess process_;
};

}  // namespace quorvan::e2e
