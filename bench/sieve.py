# Sieve of Eratosthenes over two million numbers, five times.
N = 2000000
def main():
    for _ in range(5):
        composite = [False] * (N + 1)
        count = 0
        for i in range(2, N + 1):
            if not composite[i]:
                count += 1
                for j in range(i * 2, N + 1, i):
                    composite[j] = True
main()
