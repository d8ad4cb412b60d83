# Recursive calls: the 30th Fibonacci number the slow way.
def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)
result = fib(30)
