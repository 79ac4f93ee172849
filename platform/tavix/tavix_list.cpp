/*
 * A singly linked list behind a head node that carries no data, so append links after the tail
 * without a case for the empty list. If the head cannot be allocated, status says so and append
 * refuses.
 */
#include <cerrno>
#include <new>
#include <tavix.h>

#include "error_state.h"

TavixList::TavixList(FreeData free_data) : free_data_(free_data) {
  head_ = new (std::nothrow) TavixListNode;
  tail_ = head_;
  if (head_ != nullptr) return;
  status = TAVIX_NO_MEMORY;
  tavix::set_error(TAVIX_NO_MEMORY, "list", 0, ENOMEM);
}

TavixList::~TavixList() {
  TavixListNode *node = head_;
  while (node != nullptr) {
    TavixListNode *next = node->next;
    // The head is skipped because it holds no caller's data; without a callback the data is left
    // alone.
    if (free_data_ != nullptr && node != head_) free_data_(node->data);
    delete node;
    node = next;
  }
}

int TavixList::append(void *data) {
  if (tail_ == nullptr) {
    tavix::set_error(TAVIX_NO_MEMORY, "list was not built", 0, ENOMEM);
    return 0;
  }
  TavixListNode *node = new (std::nothrow) TavixListNode;
  if (node == nullptr) {
    tavix::set_error(TAVIX_NO_MEMORY, "list node", 0, ENOMEM);
    return 0;
  }
  node->data = data;
  tail_->next = node;
  tail_ = node;
  return 1;
}
